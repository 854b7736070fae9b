// The process-wide context: the period and run the host sets (GLO), the session (WEP),
// and the run's concept queue. One per process, carrying no lock: the procedures that
// use them run on the host's thread, or hold the UI lock; each run of the desk (a window's,
// with the threads it starts) keeps its own while others go on (runtime/run_objects.h).
//
// GLO is one object made of one part per theme, each declared in its own header under
// data/context/, so that the procedures of one theme add their fields in one place.
#pragma once

#include "data/context/absences.h"
#include "data/context/average.h"
#include "data/context/caches.h"
#include "data/context/classification.h"
#include "data/context/installation.h"
#include "data/context/inventory.h"
#include "data/context/lists.h"
#include "data/context/movement.h"
#include "data/context/payroll.h"
#include "data/context/period.h"
#include "data/context/posting.h"
#include "data/context/report.h"
#include "data/context/run.h"
#include "data/context/salary.h"
#include "data/context/selfassessment.h"
#include "data/context/session.h"
#include "data/context/treasury.h"
#include "data/context/vacation.h"

struct GlobalContext : PeriodContext,
                       RunContext,
                       InstallationContext,
                       CacheContext,
                       SalaryContext,
                       MovementContext,
                       AverageContext,
                       ListContext,
                       ClassificationContext,
                       SelfAssessmentContext,
                       VacationContext,
                       DayTableContext,
                       PayrollRunContext,
                       ReportContext,
                       PostingContext,
                       TreasuryContext,
                       InventoryContext {};

// MEM is a second process-wide object of the same kind, for the caches of the employee
// being computed.
struct MemoryContext : AbsenceCacheContext {};

extern GlobalContext GLO;
extern SessionContext WEP;
extern MemoryContext MEM;
// The current concept: the buffer of the run's concept queue.
extern TabCEntry& TBC;
// The buffer of the day table.
extern TbdEntry& TBD;
