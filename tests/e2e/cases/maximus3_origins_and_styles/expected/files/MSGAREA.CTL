MsgArea 01
        Tag     DEFAULTS
        Desc    DEFAULTS
        ACS     Normal
        Path    /msg/defaults
        Style   Squish Echo Pub
End MsgArea

MsgArea 02
        Tag     OWN_TEXT
        Desc    OWN_TEXT
        ACS     Normal
        Path    /msg/own_text
        Style   Squish Echo Pub
        Origin  2:5020/1234 . Our own words
End MsgArea

MsgArea 03
        Tag     SECOND
        Desc    SECOND
        ACS     Normal
        Path    /msg/second
        Style   Squish Echo Pub
        Origin  2:5020/1234.1 .
End MsgArea

MsgArea 04
        Tag     UNKNOWN
        Desc    UNKNOWN
        ACS     Normal
        Path    /msg/unknown
        Style   *.MSG Echo Pub
        Origin  . . Far away
End MsgArea

MsgArea 05
        Tag     FLAGS
        Desc    FLAGS
        ACS     Privil/1X
        Path    /msg/flags
        Style   Squish Echo Pub Pvt ReadOnly RealName Anon
End MsgArea

MsgArea 06
        Tag     PRIVATE
        Desc    PRIVATE
        ACS     Normal
        Path    /msg/private
        Style   *.MSG Local Pvt
End MsgArea

MsgArea 07
        Tag     BAD
        Desc    BAD
        ACS     Normal
        Path    /msg/bad
        Style   Squish Local Pub
End MsgArea

MsgArea 08
        Tag     NET
        Desc    NET
        ACS     Normal
        Path    /msg/net
        Style   Squish Net Pub
        Renum Days 14
        Renum Max 200
End MsgArea

