// Ad-network identifiers received from the game's server; the desktop host only keeps them.
package vn.quorvix.libs.startapp;

import java.util.Map;
import java.util.TreeMap;
import vornel.host.HostJournal;

public final class MyAdsManager {
    private static final Map<String, String> networkIds = new TreeMap<>();

    private MyAdsManager() {}

    public static void resetAdsNetworkId(String name, String value) {
        HostJournal.call("MyAdsManager.resetAdsNetworkId", name, value);
        if (name == null) return;
        synchronized (networkIds) {
            networkIds.put(name, value);
        }
    }
}
