#pragma once
// A KINWARD program state in a fresh, empty data directory (see
// program_fixture.h).
//
//   KinwardFixture fx;                       // defaults of a new colour setup
//   KinwardFixture fx([](kw::Options& o) { o.setNumber(kw::Setting::ScreenEffects, 0); });
#include "kinward/kinward_state.h"
#include "kinward/reports/kinward_report_context.h"
#include "support/program_fixture.h"

namespace kwtest {

using KinwardFixture = ProgramFixture<kw::KinwardState>;

}  // namespace kwtest
