// Settings of the desktop host: Java system properties first, then "host.properties" in the
// game's writable directory, then the defaults. The properties are looked up at every use, so
// a change takes effect at the next call; the file is read once, at the first use.
package vornel.host;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Properties;

public final class HostSettings {
    private static Properties fileSettings;

    private HostSettings() {}

    /** The game's writable directory (set by the native side when it starts the VM). */
    public static Path writableDirectory() {
        String dir = System.getProperty("vornel.writable");
        if (dir == null || dir.isEmpty()) {
            dir = Paths.get(System.getProperty("user.home"), ".local", "share", "vornel").toString();
        }
        return Paths.get(dir);
    }

    public static String get(String key, String fallback) {
        String value = System.getProperty(key);
        if (value != null) return value;
        value = fileSettings().getProperty(key);
        return value != null ? value : fallback;
    }

    public static boolean getBoolean(String key, boolean fallback) {
        String value = get(key, null);
        if (value == null) return fallback;
        return value.equalsIgnoreCase("true") || value.equals("1");
    }

    public static int getInt(String key, int fallback) {
        String value = get(key, null);
        if (value == null) return fallback;
        try {
            return Integer.parseInt(value.trim());
        } catch (NumberFormatException e) {
            HostJournal.log("setting " + key + " is not a number: " + value);
            return fallback;
        }
    }

    /** A duration setting in seconds (fractions allowed), as milliseconds. */
    public static long getMillis(String key, double fallbackSeconds) {
        String value = get(key, null);
        double seconds = fallbackSeconds;
        if (value != null) {
            try {
                seconds = Double.parseDouble(value.trim());
            } catch (NumberFormatException e) {
                HostJournal.log("setting " + key + " is not a number: " + value);
            }
        }
        if (!(seconds >= 0)) seconds = fallbackSeconds;
        return (long) (seconds * 1000.0);
    }

    private static synchronized Properties fileSettings() {
        if (fileSettings == null) {
            fileSettings = new Properties();
            Path file = writableDirectory().resolve("host.properties");
            if (Files.isRegularFile(file)) {
                try (InputStream in = Files.newInputStream(file)) {
                    fileSettings.load(in);
                } catch (IOException | IllegalArgumentException e) {
                    HostJournal.log("host.properties is unreadable, using defaults: " + e.getMessage());
                    fileSettings = new Properties();
                }
            }
        }
        return fileSettings;
    }
}
