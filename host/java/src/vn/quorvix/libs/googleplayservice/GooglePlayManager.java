// The game service: achievements, leaderboard and score submission, kept in a file on the
// desktop and printed when shown.
package vn.quorvix.libs.googleplayservice;

import vornel.host.GameServiceRecord;
import vornel.host.HostJournal;

public final class GooglePlayManager {
    private GooglePlayManager() {}

    public static void showAchiement() {
        HostJournal.call("GooglePlayManager.showAchiement");
        HostJournal.log(GameServiceRecord.get().achievements());
    }

    public static void unlockAchiement(String id) {
        HostJournal.call("GooglePlayManager.unlockAchiement", id);
        GameServiceRecord.get().unlock(id);
    }

    public static void incrementalAchiement(String id) {
        HostJournal.call("GooglePlayManager.incrementalAchiement", id);
        GameServiceRecord.get().increment(id);
    }

    public static void showLeatherBoard() {
        HostJournal.call("GooglePlayManager.showLeatherBoard");
        HostJournal.log(GameServiceRecord.get().leaderboard());
    }

    public static void submitScore(long score) {
        HostJournal.call("GooglePlayManager.submitScore", score);
        GameServiceRecord.get().submitScore(score);
    }
}
