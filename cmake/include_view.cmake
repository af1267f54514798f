# An include view: a folder of the build that shows only some folders of the
# source. A target that compiles against a view instead of the source root
# cannot include anything else of ours: an include against the layout does
# not compile. voruvoz_include_view(<view> <wing>/<folder>...) links each
# folder into the view under its name inside its wing and sets <view>_view to
# its path.
function(voruvoz_include_view view)
  set(path "${CMAKE_BINARY_DIR}/include-views/${view}")
  file(MAKE_DIRECTORY "${path}")
  foreach(folder IN LISTS ARGN)
    string(REGEX REPLACE "^[^/]+/" "" inside "${folder}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${path}/${inside}" SYMBOLIC)
  endforeach()
  set(${view}_view "${path}" PARENT_SCOPE)
endfunction()
