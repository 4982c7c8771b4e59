// A plain Java process that loads the bridge library and checks both directions: the host
// callbacks reach the game by their exported names, and the game's calls reach the host.
package vornel.probe;

import java.util.Arrays;
import org.zentro.cpp.AppActivity;
import vn.quorvix.libs.facebook.FacebookManager;
import vn.quorvix.zentro.libs.ZentroButton;
import vornel.host.HostJournal;

public final class LoadedLibraryCheck {
    private LoadedLibraryCheck() {}

    static native void install();

    static native String drain();

    static native void submitScore(int score);

    static native void submitScoreFromNativeThread(int score);

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        install();
        Thread host = new Thread(() -> {
            ZentroButton.nativeOnLogin(1, "Zo\u00eb\ud83d\ude00", "pw");
            ZentroButton.nativeOnLogin(0, null, null);
            FacebookManager.nativeLoginCallback(4);
            FacebookManager.nativeShareDialogComplete(9);
            FacebookManager.nativeAchievementCallback();
            FacebookManager.nativeScoreCallback();
            AppActivity.rewardWatchVideo(2);
            AppActivity.closeFullAdsAfterWatchVideo(0);
        }, "host-callbacks");
        host.start();
        host.join();

        boolean ok = true;
        ok &= expect("callbacks", drain(),
                "login 1 Zo\u00eb\ud83d\ude00 pw\n"
                + "login 0 <null> <null>\n"
                + "facebook login 4\n"
                + "EVENT_REWARD_WATCH_VIDEO true\n"
                + "EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO false\n");

        HostJournal.take();
        submitScore(-5);
        submitScoreFromNativeThread(-6);
        ok &= expect("calls", String.join("\n", HostJournal.take()),
                "GooglePlayManager.submitScore(-5)\nGooglePlayManager.submitScore(-6)");
        System.out.println(ok ? "loaded library check: OK" : "loaded library check: FAILED");
        System.exit(ok ? 0 : 1);
    }

    private static boolean expect(String what, String actual, String expected) {
        if (actual.equals(expected)) return true;
        System.out.println(what + ": expected\n" + expected + "\nbut got\n" + actual);
        System.out.println(Arrays.toString(actual.codePoints().toArray()));
        return false;
    }
}
