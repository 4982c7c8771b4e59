// The desktop host's record of every call it received: printed as it happens, and the latest
// KEPT kept until taken, so that a test can check what arrived while a long run that nobody
// takes from stays the same size.
package vornel.host;

import java.util.ArrayDeque;

public final class HostJournal {
    static final int KEPT = 1024;
    private static final ArrayDeque<String> entries = new ArrayDeque<>();

    private HostJournal() {}

    /** Records a call such as {@code GooglePlayManager.submitScore(-5)}. */
    public static void call(String method, Object... arguments) {
        StringBuilder entry = new StringBuilder(method).append('(');
        for (int i = 0; i < arguments.length; i++) {
            if (i > 0) entry.append(", ");
            entry.append(describe(arguments[i]));
        }
        entry.append(')');
        synchronized (entries) {
            if (entries.size() == KEPT) entries.removeFirst();
            entries.addLast(entry.toString());
        }
        log(entry.toString());
    }

    public static void log(String line) {
        System.out.println("[host] " + line);
        System.out.flush();
    }

    /** The entries recorded since the last take (the latest KEPT of them), oldest first. */
    public static String[] take() {
        synchronized (entries) {
            String[] taken = entries.toArray(new String[0]);
            entries.clear();
            return taken;
        }
    }

    // Strings are quoted, with every character outside printable ASCII written as its UTF-16
    // unit in braces after a backslash and "u", so an entry shows exactly what the JVM holds.
    static String describe(Object value) {
        if (!(value instanceof String)) return String.valueOf(value);
        String text = (String) value;
        StringBuilder out = new StringBuilder("\"");
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '"' || c == '\\') {
                out.append('\\').append(c);
            } else if (c >= 0x20 && c < 0x7F) {
                out.append(c);
            } else {
                out.append("\\u{").append(Integer.toHexString(c)).append('}');
            }
        }
        return out.append('"').toString();
    }
}
