// What stops an installation: thrown by a step that cannot go on and caught
// by install alone. A null text is the user's own abort, which is not
// reported.
#pragma once

struct InstallationStop {
    const char* text;
};
