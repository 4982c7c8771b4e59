// Plays the Java host's part in the bridge tests: calls the native callbacks the way the
// host would (from Java threads, with awkward strings) and looks at the JVM's threads.
package vornel.probe;

import java.util.ArrayList;
import java.util.List;
import org.zentro.cpp.AppActivity;
import vn.quorvix.zentro.libs.ZentroButton;

public final class CallbackProbe {
    private static final List<Thread> storm = new ArrayList<>();

    private CallbackProbe() {}

    /** A login answer with an emoji (a surrogate pair) and a password with a lone surrogate. */
    public static void loginWithAwkwardStrings() {
        ZentroButton.nativeOnLogin(1, "Zo\u00eb\ud83d\ude00", "p\ud800ss");
    }

    /** A successful login whose strings are missing. */
    public static void loginWithNullStrings() {
        ZentroButton.nativeOnLogin(2, null, null);
    }

    /** The video callbacks with the host's flags. */
    public static void videoAnswer(int rewardFlag, int closeFlag) {
        AppActivity.rewardWatchVideo(rewardFlag);
        AppActivity.closeFullAdsAfterWatchVideo(closeFlag);
    }

    /**
     * Starts `threads` threads that all wait for one signal and then each send `perThread`
     * login answers (codes 1 + thread * perThread + i, all distinct) and as many rewards
     * (flag 1 for even codes, 0 for odd ones).
     */
    public static synchronized void startStorm(int threads, int perThread) {
        final Object gate = new Object();
        final boolean[] open = {false};
        for (int t = 0; t < threads; t++) {
            final int first = 1 + t * perThread;
            Thread thread = new Thread(() -> {
                synchronized (gate) {
                    while (!open[0]) {
                        try {
                            gate.wait();
                        } catch (InterruptedException e) {
                            return;
                        }
                    }
                }
                for (int code = first; code < first + perThread; code++) {
                    ZentroButton.nativeOnLogin(code, "user" + code, "pw");
                    AppActivity.rewardWatchVideo(code % 2 == 0 ? 1 : 0);
                }
            }, "vornel-storm-" + t);
            storm.add(thread);
            thread.start();
        }
        synchronized (gate) {
            open[0] = true;
            gate.notifyAll();
        }
    }

    public static synchronized void joinStorm() throws InterruptedException {
        for (Thread thread : storm) thread.join();
        storm.clear();
    }

    public static void fail() {
        throw new IllegalStateException("probe failure");
    }

    public static String currentThreadName() {
        return Thread.currentThread().getName();
    }

    public static boolean isThreadAttached(String name) {
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name)) return true;
        }
        return false;
    }
}
