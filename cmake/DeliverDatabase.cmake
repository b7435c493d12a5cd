# Creates the delivered database with the program's own schema code unless it exists.
if(NOT EXISTS "${DB}")
    execute_process(COMMAND "${EXE}" --create-database "${DB}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "could not create ${DB}")
    endif()
endif()
