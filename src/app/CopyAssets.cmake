# Copies the run-time folders from SOURCE (assets/) into TARGET (beside the executable).
# A folder that holds nothing yet is not in the checkout; it is skipped.
foreach(folder bg reports Wave)
    if(IS_DIRECTORY "${SOURCE}/${folder}")
        file(COPY "${SOURCE}/${folder}" DESTINATION "${TARGET}")
    endif()
endforeach()
