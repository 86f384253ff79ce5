/*
 * The report memory sits behind a pointer to a private struct, so the header needs only the names
 * PrintParameters and CustomReport. It lives as long as the state.
 */
#include "kinward/kinward_state.h"

#include <utility>

#include "kinward/reports/custom_report.h"
#include "kinward/reports/print_parameters.h"

namespace kw {

// Print parameters start from their defaults when the state is built.
struct KinwardState::ReportMemory {
    PrintParameters printParameters = PrintParameters::defaults();
    CustomReport custom;
};

KinwardState::KinwardState(Console& console, Host& host, std::string programDirectory)
    : ProgramState(console, host, std::move(programDirectory)), reports_(std::make_unique<ReportMemory>()) {}

// Defined here, where ReportMemory is complete, so unique_ptr can destroy it.
KinwardState::~KinwardState() = default;

PrintParameters& KinwardState::printParameters() { return reports_->printParameters; }

CustomReport& KinwardState::custom() { return reports_->custom; }

}  // namespace kw
