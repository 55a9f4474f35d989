# Puts the delivered files beside the program: klas.dat and the BudżetST templates always
# (they are only read),
# data.dat and docs.dat only when there are none yet (they hold what the user stored), and
# the empty update database when there is none.
file(COPY_FILE ${FROM}/klas.dat ${TO}/klas.dat ONLY_IF_DIFFERENT)
foreach(name Wst.tem Wst.dbt Dst.tem Dst.dbt)
  file(COPY_FILE ${FROM}/${name} ${TO}/${name} ONLY_IF_DIFFERENT)
endforeach()
foreach(name data.dat docs.dat)
  if(NOT EXISTS ${TO}/${name})
    file(COPY_FILE ${FROM}/${name} ${TO}/${name})
  endif()
endforeach()
if(NOT EXISTS ${TO}/update)
  file(MAKE_DIRECTORY ${TO}/update)
endif()
