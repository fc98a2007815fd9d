#pragma once
// The pending-reward ledger. A reward paid into the store (gold, bullets) is first recorded as
// pending (one committed write), then paid with its pending record cleared in one transaction.
// A run killed between the two leaves the record, and the next start pays it: a reward earned
// is paid once, never lost and never twice.
namespace reward_ledger {

enum class Kind { Altin, Kursun };

/// What one watched rewarded video pays in `tur` (assets/ads/rewards.json); 0 when that file
/// is broken.
int videoReward(Kind tur);

/// Records and pays `miktar` of `tur`; returns the stored total after the payment. Paid, the
/// player sees "+N" and a gold reward raises `Ninja.altin` by the same step; a record or
/// payment that cannot be written keeps the reward pending (in the store, else in memory for
/// this run) and the player is told so instead.
int pay(Kind tur, int miktar);

/// Pays whatever a killed run (or a failed write of this run) left pending. Run at start-up,
/// after the store opens; each reward paid also retries these first.
void payPending();

}  // namespace reward_ledger
