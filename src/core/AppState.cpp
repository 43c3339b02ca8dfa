/*
 * Holds the one shared AppState, built on the first call.
 */
#include "core/AppState.h"

AppState &appState()
{
    static AppState state;
    return state;
}
