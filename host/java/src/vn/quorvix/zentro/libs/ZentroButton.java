// Menu actions the host handles: the account login dialog, rating, the store page and the
// promotion links. On the desktop the login dialog answers from settings on its own thread.
package vn.quorvix.zentro.libs;

import vornel.host.HostJournal;
import vornel.host.HostSettings;

public final class ZentroButton {
    private ZentroButton() {}

    public static void loginButton() {
        HostJournal.call("ZentroButton.loginButton");
        final String user = HostSettings.get("vornel.login.user", null);
        final String password = HostSettings.get("vornel.login.password", "");
        final long delay = HostSettings.getMillis("vornel.login.seconds", 0.5);
        Thread dialog = new Thread(() -> {
            sleep(delay);
            try {
                if (user != null && !user.isEmpty()) {
                    HostJournal.log("login dialog: signed in as " + user);
                    nativeOnLogin(1, user, password);
                } else {
                    HostJournal.log("login dialog: cancelled (no vornel.login.user)");
                    nativeOnLogin(0, null, null);
                }
            } catch (UnsatisfiedLinkError e) {
                HostJournal.log("login dialog: no native side to answer");
            }
        }, "vornel-login-dialog");
        dialog.setDaemon(true);
        dialog.start();
    }

    public static void rateButton() {
        HostJournal.call("ZentroButton.rateButton");
        HostJournal.log("would open the rating page of the game");
    }

    public static void downloadButton() {
        HostJournal.call("ZentroButton.downloadButton");
        HostJournal.log("would open the publisher's page in the store");
    }

    public static void promoteClick(String link) {
        HostJournal.call("ZentroButton.promoteClick", link);
        HostJournal.log("would open the promoted game " + link);
    }

    /** code > 0: the dialog produced a user name and a password; otherwise both are null. */
    public static native void nativeOnLogin(int code, String userName, String password);

    static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
