~Version information
 VERS.   2.0 : CWLS LOG ASCII STANDARD
 NULL.   -999.2500: NULL VALUE
~Curve information
 DEPT.M  : depth
 RES .OHMM : resistivity
 GR  .API : gamma
 SP  .MV : potential
~A  DEPTH  RES  GR  SP
 100.0  12.5  40  -20
 100.5  -999.25  42  -21
 101.0  14  44  -9999
 101.5  15  46  -23
