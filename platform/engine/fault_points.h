#pragma once
// Named points of the engine where a test kills the game or makes an operation fail, to show
// that what the game saves survives a kill or a failed write at exactly that instant.
// Armed in-process by a test (arm()) or, for the real binary, by the environment variable
// PZ_FAULT_POINT="NAME[@N][:kill|:fail]" (the Nth time the point is reached, 1 by default;
// kill by default). Builds made with PZ_FAULT_POINTS=OFF (release builds) ignore both.
#include <string>
#include <string_view>

namespace pz::faults {

// ---- every point ----
/// Before a store write (one statement, or a transaction's COMMIT) goes to the file.
inline constexpr std::string_view kStoreBeforeCommit = "store-before-commit";
/// After a store write (one statement, or a whole transaction) is committed.
inline constexpr std::string_view kStoreAfterCommit = "store-after-commit";
/// After a reward is recorded as pending and before it is paid.
inline constexpr std::string_view kRewardRecorded = "reward-recorded";

/// Every point above, for the environment check and for tests that walk them.
inline constexpr std::string_view kAll[] = {kStoreBeforeCommit, kStoreAfterCommit, kRewardRecorded};

enum class Action { kill, fail };

/// True when an armed `fail` fires here (the caller then fails as it would on a real error).
/// An armed `kill` ends the process here with SIGKILL, as a phone's task killer would.
bool reached(std::string_view point);

/// Arms `point` to act the `nth` time it is reached from now. One point is armed at a time.
void arm(std::string_view point, Action action, int nth = 1);
void disarm();
/// How often `point` was reached since the last arm() or disarm() (counted only while armed).
int hits(std::string_view point);

/// Parses a PZ_FAULT_POINT value; false with `error` naming the bad part.
bool armFromText(std::string_view text, std::string& error);
/// Reads PZ_FAULT_POINT at start-up; an unknown point or a bad value is an error (false).
bool armFromEnvironment(std::string& error);

/// False in builds that ignore fault points.
bool enabled();

}  // namespace pz::faults
