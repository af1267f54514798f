# The wings of the source, each an include root (CMakeLists.txt's
# VORUVOZ_WINGS names the same): sourced by the layout checks.
readonly wings="product game pictures proofs tools"
