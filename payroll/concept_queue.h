// The run's concept queue GLO:TAB_C, filled from the concepts (CPT) as the payroll and the
// final settlement take them.
#pragma once

namespace payroll_run {

// The process a concept queue is filled for.
enum class QueueProcess { Payroll, Settlement };
// Adds the concept in CPT's buffer to GLO:TAB_C with the policy codes of that process only:
// the common services take a final-settlement code in the queue to mean that a settlement
// is being computed, so the payroll's entries carry none, and the settlement's no
// computation or restriction code.
void queue_concept(QueueProcess process);
// The run's concept queue GLO:TAB_C: every concept with a computation policy, in concept
// order. The number of concepts queued.
long fill_concept_queue();
// The concept queue with each concept whose variable "AntesDe" names a concept queued before
// it moved just ahead of that one (alimony ahead of the ordinary garnishments, whose share of
// the salary is what the alimony leaves, art. 156 CST); the others keep the concepts' order.
// Read once for the run, with the concept-variable cache loaded: a row of relation NO.
void order_concepts_before();
// An ordinary run of the whole selection set up for the period in CPR's buffer: its dates,
// the year's system values and the first row of withholding parameters in their buffers, the
// concept queue in the order its concepts ask, and every concept-variable row in the
// process's cache (a policy may read the variables of a concept the run does not compute).
// The number of concepts queued. The caller keeps the run's parameters and table reads for as
// long as the run goes on.
long prepare_ordinary_run();

}  // namespace payroll_run
