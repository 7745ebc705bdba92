mkdir -p /var/max/msg/net
mkdir -p /var/max/msg/bad
mkdir -p /var/max/msg/local
mkdir -p /var/max/msg/su_gen
mkdir -p /var/max/msg/fidotest
mkdir -p /var/max/msg/net_sysop
mkdir -p /var/max/msg/passthru
