// Routines of the lookup library whose behaviour comes with later work: each is a neutral
// stand-in with one line saying what it will do. None is left: the export-policy library the
// start-up chains is an outside one, whose calls the start-up records.
