#pragma once

#include <QString>

#include <concepts>

#include "platform/environment.h"

namespace ormelin::system {

// The shape shared by the scanners of a Tune Up inspection: a fixed short label and one
// synchronous scan of the machine described by an Environment, returning `Output`. The
// coordinator holds the concrete scanners and runs their scans on worker threads.
template <typename Scanner>
concept PerformanceScanner = requires(Scanner& scanner, const Scanner& constScanner,
                                      const platform::Environment& environment) {
    typename Scanner::Output;
    { constScanner.stage() } -> std::convertible_to<QString>;
    { scanner.scan(environment) } -> std::same_as<typename Scanner::Output>;
};

}  // namespace ormelin::system
