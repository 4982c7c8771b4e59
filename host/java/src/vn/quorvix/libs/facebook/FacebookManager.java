// The social network's page and share dialog. The desktop share dialog reports success.
package vn.quorvix.libs.facebook;

import vornel.host.HostJournal;
import vornel.host.HostSettings;

public final class FacebookManager {
    private FacebookManager() {}

    public static void showFanpage(String pageId) {
        HostJournal.call("FacebookManager.showFanpage", pageId);
        HostJournal.log("would open the social page " + pageId);
    }

    public static void showShareDialog(String link, String title, String caption, String description,
                                       String picture) {
        HostJournal.call("FacebookManager.showShareDialog", link, title, caption, description, picture);
        final long delay = HostSettings.getMillis("vornel.share.seconds", 0.5);
        Thread dialog = new Thread(() -> {
            try {
                Thread.sleep(delay);
                nativeShareDialogComplete(0);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            } catch (UnsatisfiedLinkError e) {
                HostJournal.log("share dialog: no native side to answer");
            }
        }, "vornel-share-dialog");
        dialog.setDaemon(true);
        dialog.start();
    }

    public static native void nativeLoginCallback(int code);

    public static native void nativeShareDialogComplete(int code);

    public static native void nativeAchievementCallback();

    public static native void nativeScoreCallback();
}
