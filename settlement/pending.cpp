// Routines of the final settlement built by later work: each is a neutral stand-in that
// records nothing, with one line saying what it will do. None is left today.
