// Plays the game from its shared library the way a phone's host does: System.loadLibrary
// finds libvornel on java.library.path, its JNI_OnLoad takes this VM, and this thread (Java's
// main thread) runs the start-up and every frame. The arguments are the desktop
// runner's own (--headless, --frames N, --screenshot FILE, ...).
package vornel.host;

public final class VornelLauncher {
    private VornelLauncher() {}

    static native boolean nativeStart(String[] args);

    static native boolean nativeFrame();

    static native int nativeStop();

    public static void main(String[] args) {
        System.loadLibrary("vornel");
        if (!nativeStart(args)) {
            System.err.println("vornel: the game did not start");
            System.exit(1);
        }
        while (nativeFrame()) {
            // The library paces the frames itself: in a window it waits for the next one.
        }
        System.exit(nativeStop());
    }
}
