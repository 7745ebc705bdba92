MsgArea SU.GENERAL
        Tag     SU.GENERAL
        Desc    SU.GENERAL
        ACS     Demoted
        Path    /msg/su
        Style   *.MSG Echo Pub
End MsgArea

MsgArea FIDOTEST
        Tag     FIDOTEST
        Desc    Tests; of software
        ACS     Demoted
        Path    /msg/test
        Style   *.MSG Echo Pub
End MsgArea

MsgArea SALES
        Tag     SALES
        Desc    50% off
        ACS     Demoted
        Path    /msg/sales
        Style   *.MSG Echo Pub
        Origin  2:5020/1 . Moscow; Russia
End MsgArea

