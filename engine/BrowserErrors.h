#pragma once

#include "platform/browser/Browser.h"
#include "platform/com/ComError.h"

#include <string>
#include <utility>

namespace pel::engine {

// The engine talks to browsers and late-bound components that may fail at any
// call by design: a browser window that the user closed meanwhile answers
// nothing more (platform::BrowserDisconnected), and a component raises its
// numbered errors (com::ComError). Where the engine goes on regardless, these two
// are the failures it expects; everything else, a programming error above all,
// passes on to the caller.

// Runs `body`; when it raises one of the expected failures, calls
// `onError(description)` instead and returns false. Returns true when `body` ran
// to its end.
template <class Body, class OnError>
bool handleBrowserErrors(Body&& body, OnError&& onError)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const com::ComError& e) {
        std::forward<OnError>(onError)(e.description());
    } catch (const platform::BrowserDisconnected& e) {
        std::forward<OnError>(onError)(std::string(e.what()));
    }
    return false;
}

// Runs `body`; an expected failure ends it quietly. Returns true when `body` ran
// to its end.
template <class Body>
bool ignoreBrowserErrors(Body&& body)
{
    return handleBrowserErrors(std::forward<Body>(body), [](const std::string&) {});
}

} // namespace pel::engine
