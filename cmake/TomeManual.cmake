# tome_bake_manual(OUTPUT SOURCE): bakes the manual SOURCE into the reader
# executable OUTPUT (in the top of the build folder) at build time. It runs
# the same tome-build that authors use, so both ways give the same program.
function(tome_bake_manual output source)
  set(out ${CMAKE_BINARY_DIR}/${output})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E env TOME_RUNTIME=$<TARGET_FILE:tome-runtime>
            $<TARGET_FILE:tome-build> ${source} -o ${out}
    DEPENDS tome-build tome-runtime ${source}
    COMMENT "Baking ${source} into ${output}"
    VERBATIM)
  add_custom_target(manual-${output} ALL DEPENDS ${out})
endfunction()
