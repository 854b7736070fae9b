// The payroll movement, its result queue and the agreement context the bases read.
#pragma once

// Empties GLO.CONVENIO when payroll by agreements is not in use (GLO.IND_CONVENIO reads
// as 0) and the current entry of the outside queue GLO.QPTOI has no code. The bases call
// it first, so that an agreement left over from an earlier employee never filters them.
void drop_agreement_outside_agreements();
