WAIT M-CODE = 100, ../victim.txt, 101, /tmp/victim.txt, 102, sub\victim.txt, 103, waitfile
