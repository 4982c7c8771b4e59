// The desktop game service: submitted scores, unlocked and incremented achievements, kept
// in "GameServices.properties" in the writable directory and printed on request.
package vornel.host;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Properties;
import java.util.TreeMap;
import java.util.TreeSet;

public final class GameServiceRecord {
    static final String FILE_NAME = "GameServices.properties";
    private static final int KEPT_SCORES = 100;

    private final Path file;
    private final List<Long> scores = new ArrayList<>(); // best first
    private final TreeSet<String> unlocked = new TreeSet<>();
    private final Map<String, Long> steps = new TreeMap<>();
    private boolean damaged;

    private static GameServiceRecord instance;

    public static synchronized GameServiceRecord get() {
        if (instance == null) instance = new GameServiceRecord(HostSettings.writableDirectory().resolve(FILE_NAME));
        return instance;
    }

    GameServiceRecord(Path file) {
        this.file = file;
        load();
    }

    public synchronized void submitScore(long score) {
        int at = 0;
        while (at < scores.size() && scores.get(at) >= score) at++;
        scores.add(at, score);
        while (scores.size() > KEPT_SCORES) scores.remove(scores.size() - 1);
        save();
    }

    public synchronized void unlock(String id) {
        // Unlocking is once: a second unlock of the same achievement changes nothing.
        if (id == null || !unlocked.add(id)) return;
        save();
    }

    public synchronized void increment(String id) {
        if (id == null) return;
        steps.merge(id, 1L, Long::sum);
        save();
    }

    public synchronized String leaderboard() {
        StringBuilder out = new StringBuilder("Leaderboard");
        if (scores.isEmpty()) out.append("\n  (no scores yet)");
        for (int i = 0; i < Math.min(10, scores.size()); i++) {
            out.append(String.format("%n  %2d. %d", i + 1, scores.get(i)));
        }
        return out.toString();
    }

    public synchronized String achievements() {
        StringBuilder out = new StringBuilder("Achievements");
        if (unlocked.isEmpty() && steps.isEmpty()) out.append("\n  (none yet)");
        for (String id : unlocked) out.append("\n  unlocked ").append(id);
        for (Map.Entry<String, Long> e : steps.entrySet()) {
            out.append("\n  ").append(e.getKey()).append(": ").append(e.getValue()).append(" steps");
        }
        return out.toString();
    }

    private void load() {
        if (!Files.isRegularFile(file)) return;
        Properties stored = new Properties();
        try (InputStream in = Files.newInputStream(file)) {
            stored.load(in);
        } catch (IOException | IllegalArgumentException e) {
            HostJournal.log(FILE_NAME + " is unreadable, starting empty: " + e.getMessage());
            damaged = true;
            return;
        }
        for (String name : stored.stringPropertyNames()) {
            String value = stored.getProperty(name).trim();
            try {
                if (name.startsWith("score.")) {
                    scores.add(Long.parseLong(value));
                } else if (name.startsWith("unlocked.")) {
                    unlocked.add(name.substring("unlocked.".length()));
                } else if (name.startsWith("steps.")) {
                    steps.put(name.substring("steps.".length()), Long.parseLong(value));
                }
            } catch (NumberFormatException e) {
                HostJournal.log(FILE_NAME + ": skipping " + name + " = " + value);
            }
        }
        scores.sort((a, b) -> Long.compare(b, a));
    }

    // Written whole through a temporary file renamed over the old one. A file that could not
    // be read is kept beside the new one rather than overwritten.
    private void save() {
        Properties stored = new Properties();
        for (int i = 0; i < scores.size(); i++) stored.setProperty(String.format("score.%03d", i), scores.get(i).toString());
        for (String id : unlocked) stored.setProperty("unlocked." + id, "true");
        for (Map.Entry<String, Long> e : steps.entrySet()) stored.setProperty("steps." + e.getKey(), e.getValue().toString());
        try {
            Files.createDirectories(file.getParent());
            if (damaged) {
                Files.move(file, file.resolveSibling(FILE_NAME + ".damaged"), StandardCopyOption.REPLACE_EXISTING);
                damaged = false;
            }
            Path temp = file.resolveSibling(FILE_NAME + ".tmp");
            try (OutputStream out = Files.newOutputStream(temp)) {
                stored.store(out, "desktop game service");
            }
            try {
                Files.move(temp, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            } catch (AtomicMoveNotSupportedException e) {
                Files.move(temp, file, StandardCopyOption.REPLACE_EXISTING);
            }
        } catch (IOException e) {
            HostJournal.log("cannot write " + file + ": " + e.getMessage());
        }
    }
}
