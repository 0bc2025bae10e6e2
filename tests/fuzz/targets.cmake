# The fuzz targets, each fuzz_<name>.cpp with a seed corpus in corpus/<name>/:
# built and run by the fuzz build and scripts/fuzz, replayed on their seeds
# by the main build's tests.
set(QUARNEL_FUZZ_TARGETS extract_loader get_field date_reader export ini)
