#include "setup/setup_state.h"

SetupState* g_setupState = nullptr;

SetupState::SetupState()
{
    installDir[0] = '\0';
    programGroupDir[0] = '\0';
    caption[0] = '\0';
    errorText[0] = '\0';
}
