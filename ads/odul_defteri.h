#pragma once
// The pending-reward ledger. A reward paid into the store (gold, bullets) is first recorded as
// pending (one committed write), then paid with its pending record cleared in one transaction.
// A run killed between the two leaves the record, and the next start pays it: a reward earned
// is paid once, never lost and never twice.
namespace odul_defteri {

enum class Tur { Altin, Kursun };

/// What one watched rewarded video pays in `tur` (assets/ads/rewards.json); 0 when that file
/// is broken.
int videoOdulu(Tur tur);

/// Records and pays `miktar` of `tur`; returns the stored total after the payment.
int ode(Tur tur, int miktar);

/// Pays whatever a killed run left pending. Run once at start-up, after the store opens.
void bekleyenleriOde();

}  // namespace odul_defteri
