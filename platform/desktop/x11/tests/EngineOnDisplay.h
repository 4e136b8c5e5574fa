#pragma once

#include "engine/tests/EngineFixture.h"

namespace pel::platform::x11::test {

// An engine in a program folder of its own, made inside another fixture: on the
// desktop that fixture installed.
struct EngineOnDisplay : pel::engine::test::EngineFixture {
    void TestBody() override {}
    using EngineFixture::driver;
    using EngineFixture::engine;
    using EngineFixture::frm;
    using EngineFixture::start;
    using EngineFixture::writeSetting;
};

} // namespace pel::platform::x11::test
