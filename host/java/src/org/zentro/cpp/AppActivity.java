// The rewarded video. The desktop host plays a simulated video on its own thread and
// answers after a few seconds with the reward and the close callbacks.
package org.zentro.cpp;

import java.util.concurrent.atomic.AtomicBoolean;
import vornel.host.HostJournal;
import vornel.host.HostSettings;

public final class AppActivity {
    private static final AtomicBoolean playing = new AtomicBoolean();

    private AppActivity() {}

    public static void showVideoAds() {
        HostJournal.call("AppActivity.showVideoAds");
        if (!playing.compareAndSet(false, true)) {
            HostJournal.log("a video is already playing");
            return;
        }
        final long length = HostSettings.getMillis("vornel.video.seconds", 3.0);
        final boolean watched = HostSettings.getBoolean("vornel.video.watched", true);
        Thread video = new Thread(() -> {
            HostJournal.log("video playing for " + length + " ms");
            try {
                Thread.sleep(length);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            playing.set(false);
            HostJournal.log(watched ? "video watched to the end" : "video skipped");
            try {
                rewardWatchVideo(watched ? 1 : 0);
                closeFullAdsAfterWatchVideo(1);
            } catch (UnsatisfiedLinkError e) {
                HostJournal.log("video: no native side to answer");
            }
        }, "vornel-video");
        video.setDaemon(true);
        video.start();
    }

    public static int getVideoCampainTavrel() {
        HostJournal.call("AppActivity.getVideoCampainTavrel");
        return HostSettings.getInt("vornel.video.campaign", 1);
    }

    public static boolean isVideoExist() {
        HostJournal.call("AppActivity.isVideoExist");
        return HostSettings.getBoolean("vornel.video.exist", true);
    }

    public static native void rewardWatchVideo(int flag);

    public static native void closeFullAdsAfterWatchVideo(int flag);
}
