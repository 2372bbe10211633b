~Version information
 VERS.   2.0 : CWLS LOG ASCII STANDARD
 WRAP.   NO  : ONE LINE PER DEPTH STEP
 NULL.   -999.2500: NULL VALUE
~Curve information
 DEPT.M  : depth
 RES .OH
