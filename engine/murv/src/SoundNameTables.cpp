// The compiled-in name tables of the commentary (layout and use in
// SoundNameTables.h). Written by `tolvane_gendata --name-tables` from the
// names of the generated database (tools/gendata/gen_name_tables.cpp says
// which names and in what order); change the generator and write the file
// again rather than editing it.
#include "engine/murv/src/SoundNameTables.h"

// Constant lookup data that turns a lower-case surname or team key into the text to be spoken. The
// first three tables run in parallel: a row found in kcNameList gives, at the same row, its number
// in kcNameIndexList and its spoken form in kcSurnameSpeech. Row 27, for example, reads
// "aldelliceru", 2343 and "Aldelli Ceru". Teams need no number table, because the key is the row
// in kcTeamNameList divided by five, and that key then selects the entry in kcTeamSpeech. Moving,
// adding or removing a row in one table without its partners pairs names with the wrong speech
// from that row on.
const char kcNameList[kNameListRows][kNameKeySize] = {
    "aldache", "aldache", "aldache", "aldado", "aldado", "aldado",
    "aldami", "aldami", "aldami", "aldani", "aldani", "aldani",
    "aldard", "aldard", "aldard", "aldaro", "aldaro", "aldaro",
    "aldberg", "aldberg", "aldberg", "aldek", "aldek", "aldek",
    "aldelli", "aldelli", "aldelli", "aldelliceru", "aldelliceru", "aldelliceru",
    "aldenko", "aldenko", "aldenko", "aldens", "aldens", "aldens",
    "aldensorlam", "aldensorlam", "aldensorlam", "aldez", "aldez", "aldez",
    "aldilde", "aldilde", "aldilde", "aldini", "aldini", "aldini",
    "aldinipasac", "aldinipasac", "aldinipasac", "aldko", "aldko", "aldko",
    "aldmaur", "aldmaur", "aldmaur", "aldmauralds", "aldmauralds", "aldmauralds",
    "aldone", "aldone", "aldone", "aldonesabsk", "aldonesabsk", "aldonesabsk",
    "aldoux", "aldoux", "aldoux", "aldovic", "aldovic", "aldovic",
    "aldski", "aldski", "aldski", "aldsson", "aldsson", "aldsson",
    "alduru", "alduru", "alduru", "bokache", "bokache", "bokache",
    "bokado", "bokado", "bokado", "bokami", "bokami", "bokami",
    "bokani", "bokani", "bokani", "bokard", "bokard", "bokard",
    "bokaro", "bokaro", "bokaro", "bokarowenko", "bokarowenko", "bokarowenko",
    "bokberg", "bokberg", "bokberg", "bokbergmerm", "bokbergmerm", "bokbergmerm",
    "bokek", "bokek", "bokek", "bokekpasami", "bokekpasami", "bokekpasami",
    "bokelli", "bokelli", "bokelli", "bokenko", "bokenko", "bokenko",
    "bokens", "bokens", "bokens", "bokez", "bokez", "bokez",
    "bokilde", "bokilde", "bokilde", "bokildekalu", "bokildekalu", "bokildekalu",
    "bokini", "bokini", "bokini", "bokko", "bokko", "bokko",
    "bokmaur", "bokmaur", "bokmaur", "bokmaurkosa", "bokmaurkosa", "bokmaurkosa",
    "bokone", "bokone", "bokone", "bokoux", "bokoux", "bokoux",
    "bokovic", "bokovic", "bokovic", "bokoviczora", "bokoviczora", "bokoviczora",
    "bokski", "bokski", "bokski", "boksson", "boksson", "boksson",
    "bokssonlone", "bokssonlone", "bokssonlone", "bokuru", "bokuru", "bokuru",
    "bruache", "bruache", "bruache", "bruachesevo", "bruachesevo", "bruachesevo",
    "bruado", "bruado", "bruado", "bruami", "bruami", "bruami",
    "bruani", "bruani", "bruani", "bruard", "bruard", "bruard",
    "bruard", "bruard", "bruard", "bruard", "bruard", "bruard",
    "bruaro", "bruaro", "bruaro", "bruberg", "bruberg", "bruberg",
    "bruek", "bruek", "bruek", "bruelli", "bruelli", "bruelli",
    "bruellinada", "bruellinada", "bruellinada", "bruenko", "bruenko", "bruenko",
    "bruens", "bruens", "bruens", "bruez", "bruez", "bruez",
    "bruilde", "bruilde", "bruilde", "bruini", "bruini", "bruini",
    "bruinilonov", "bruinilonov", "bruinilonov", "bruko", "bruko", "bruko",
    "brumaur", "brumaur", "brumaur", "bruone", "bruone", "bruone",
    "bruoux", "bruoux", "bruoux", "bruovic", "bruovic", "bruovic",
    "bruovicdela", "bruovicdela", "bruovicdela", "bruski", "bruski", "bruski",
    "brusson", "brusson", "brusson", "bruuru", "bruuru", "bruuru",
    "cerache", "cerache", "cerache", "ceracheturb", "ceracheturb", "ceracheturb",
    "cerado", "cerado", "cerado", "cerami", "cerami", "cerami",
    "cerani", "cerani", "cerani", "ceranibruan", "ceranibruan", "ceranibruan",
    "cerard", "cerard", "cerard", "ceraro", "ceraro", "ceraro",
    "cerberg", "cerberg", "cerberg", "cerek", "cerek", "cerek",
    "cereklonild", "cereklonild", "cereklonild", "cerelli", "cerelli", "cerelli",
    "cerenko", "cerenko", "cerenko", "cerens", "cerens", "cerens",
    "cerez", "cerez", "cerez", "cerilde", "cerilde", "cerilde",
    "cerini", "cerini", "cerini", "cerinimeren", "cerinimeren", "cerinimeren",
    "cerko", "cerko", "cerko", "cermaur", "cermaur", "cermaur",
    "cerone", "cerone", "cerone", "ceronelonss", "ceronelonss", "ceronelonss",
    "ceroneturan", "ceroneturan", "ceroneturan", "ceroux", "ceroux", "ceroux",
    "cerovic", "cerovic", "cerovic", "cerovickale", "cerovickale", "cerovickale",
    "cerski", "cerski", "cerski", "cersson", "cersson", "cersson",
    "ceruru", "ceruru", "ceruru", "delache", "delache", "delache",
    "delado", "delado", "delado", "delami", "delami", "delami",
    "delani", "delani", "delani", "delani", "delani", "delani",
    "delard", "delard", "delard", "delaro", "delaro", "delaro",
    "delberg", "delberg", "delberg", "delek", "delek", "delek",
    "delelli", "delelli", "delelli", "delenko", "delenko", "delenko",
    "delens", "delens", "delens", "delez", "delez", "delez",
    "delilde", "delilde", "delilde", "delildemuni", "delildemuni", "delildemuni",
    "delini", "delini", "delini", "delko", "delko", "delko",
    "delmaur", "delmaur", "delmaur", "delone", "delone", "delone",
    "deloux", "deloux", "deloux", "delovic", "delovic", "delovic",
    "delski", "delski", "delski", "delsson", "delsson", "delsson",
    "deluru", "deluru", "deluru", "delururenez", "delururenez", "delururenez",
    "dovache", "dovache", "dovache", "dovado", "dovado", "dovado",
    "dovami", "dovami", "dovami", "dovani", "dovani", "dovani",
    "dovaniwenel", "dovaniwenel", "dovaniwenel", "dovard", "dovard", "dovard",
    "dovardbruan", "dovardbruan", "dovardbruan", "dovaro", "dovaro", "dovaro",
    "dovberg", "dovberg", "dovberg", "dovek", "dovek", "dovek",
    "dovelli", "dovelli", "dovelli", "dovellialda", "dovellialda", "dovellialda",
    "dovenko", "dovenko", "dovenko", "dovens", "dovens", "dovens",
    "dovez", "dovez", "dovez", "dovilde", "dovilde", "dovilde",
    "dovildebrua", "dovildebrua", "dovildebrua", "dovini", "dovini", "dovini",
    "dovko", "dovko", "dovko", "dovkonadado", "dovkonadado", "dovkonadado",
    "dovmaur", "dovmaur", "dovmaur", "dovone", "dovone", "dovone",
    "dovonetanss", "dovonetanss", "dovonetanss", "dovoux", "dovoux", "dovoux",
    "dovovic", "dovovic", "dovovic", "dovski", "dovski", "dovski",
    "dovsson", "dovsson", "dovsson", "dovuru", "dovuru", "dovuru",
    "falache", "falache", "falache", "falado", "falado", "falado",
    "falami", "falami", "falami", "falani", "falani", "falani",
    "falard", "falard", "falard", "falaro", "falaro", "falaro",
    "falarorenac", "falarorenac", "falarorenac", "falberg", "falberg", "falberg",
    "falbergnads", "falbergnads", "falbergnads", "falek", "falek", "falek",
    "falelli", "falelli", "falelli", "falenko", "falenko", "falenko",
    "falens", "falens", "falens", "falez", "falez", "falez",
    "falilde", "falilde", "falilde", "falini", "falini", "falini",
    "falko", "falko", "falko", "falmaur", "falmaur", "falmaur",
    "falone", "falone", "falone", "faloux", "faloux", "faloux",
    "falovic", "falovic", "falovic", "falski", "falski", "falski",
    "falsson", "falsson", "falsson", "faluru", "faluru", "faluru",
    "falurusabam", "falurusabam", "falurusabam", "greache", "greache", "greache",
    "greado", "greado", "greado", "greadoroksk", "greadoroksk", "greadoroksk",
    "greami", "greami", "greami", "greani", "greani", "greani",
    "greard", "greard", "greard", "grearo", "grearo", "grearo",
    "grearosabou", "grearosabou", "grearosabou", "greberg", "greberg", "greberg",
    "greek", "greek", "greek", "greelli", "greelli", "greelli",
    "greenko", "greenko", "greenko", "greens", "greens", "greens",
    "greez", "greez", "greez", "greezmunski", "greezmunski", "greezmunski",
    "greilde", "greilde", "greilde", "greini", "greini", "greini",
    "greko", "greko", "greko", "gremaur", "gremaur", "gremaur",
    "greone", "greone", "greone", "greonemunss", "greonemunss", "greonemunss",
    "greoux", "greoux", "greoux", "greouxhalko", "greouxhalko", "greouxhalko",
    "greovic", "greovic", "greovic", "greski", "greski", "greski",
    "gresson", "gresson", "gresson", "greuru", "greuru", "greuru",
    "halache", "halache", "halache", "halado", "halado", "halado",
    "halami", "halami", "halami", "halani", "halani", "halani",
    "halard", "halard", "halard", "halaro", "halaro", "halaro",
    "halberg", "halberg", "halberg", "halek", "halek", "halek",
    "halelli", "halelli", "halelli", "halenko", "halenko", "halenko",
    "halens", "halens", "halens", "halez", "halez", "halez",
    "halezsevenk", "halezsevenk", "halezsevenk", "halilde", "halilde", "halilde",
    "halini", "halini", "halini", "halko", "halko", "halko",
    "halmaur", "halmaur", "halmaur", "halone", "halone", "halone",
    "halonebokss", "halonebokss", "halonebokss", "haloux", "haloux", "haloux",
    "halovic", "halovic", "halovic", "halski", "halski", "halski",
    "halsson", "halsson", "halsson", "haluru", "haluru", "haluru",
    "hovache", "hovache", "hovache", "hovado", "hovado", "hovado",
    "hovami", "hovami", "hovami", "hovani", "hovani", "hovani",
    "hovard", "hovard", "hovard", "hovaro", "hovaro", "hovaro",
    "hovberg", "hovberg", "hovberg", "hovek", "hovek", "hovek",
    "hovelli", "hovelli", "hovelli", "hovenko", "hovenko", "hovenko",
    "hovenkoceri", "hovenkoceri", "hovenkoceri", "hovens", "hovens", "hovens",
    "hovez", "hovez", "hovez", "hovezpasmau", "hovezpasmau", "hovezpasmau",
    "hovilde", "hovilde", "hovilde", "hovini", "hovini", "hovini",
    "hovinihovsk", "hovinihovsk", "hovinihovsk", "hovko", "hovko", "hovko",
    "hovmaur", "hovmaur", "hovmaur", "hovone", "hovone", "hovone",
    "hovoux", "hovoux", "hovoux", "hovovic", "hovovic", "hovovic",
    "hovski", "hovski", "hovski", "hovsson", "hovsson", "hovsson",
    "hovuru", "hovuru", "hovuru", "istache", "istache", "istache",
    "istacheboki", "istacheboki", "istacheboki", "istado", "istado", "istado",
    "istami", "istami", "istami", "istamipasin", "istamipasin", "istamipasin",
    "istani", "istani", "istani", "istard", "istard", "istard",
    "istaro", "istaro", "istaro", "istberg", "istberg", "istberg",
    "istek", "istek", "istek", "istekhovski", "istekhovski", "istekhovski",
    "istelli", "istelli", "istelli", "istenko", "istenko", "istenko",
    "istens", "istens", "istens", "istez", "istez", "istez",
    "istilde", "istilde", "istilde", "istini", "istini", "istini",
    "istko", "istko", "istko", "istmaur", "istmaur", "istmaur",
    "istmaurista", "istmaurista", "istmaurista", "istone", "istone", "istone",
    "istonepasbe", "istonepasbe", "istonepasbe", "istoux", "istoux", "istoux",
    "istovic", "istovic", "istovic", "istski", "istski", "istski",
    "istsson", "istsson", "istsson", "isturu", "isturu", "isturu",
    "jovache", "jovache", "jovache", "jovado", "jovado", "jovado",
    "jovami", "jovami", "jovami", "jovani", "jovani", "jovani",
    "jovard", "jovard", "jovard", "jovardistbe", "jovardistbe", "jovardistbe",
    "jovaro", "jovaro", "jovaro", "jovberg", "jovberg", "jovberg",
    "jovek", "jovek", "jovek", "jovelli", "jovelli", "jovelli",
    "jovellipaso", "jovellipaso", "jovellipaso", "jovenko", "jovenko", "jovenko",
    "jovens", "jovens", "jovens", "jovez", "jovez", "jovez",
    "jovilde", "jovilde", "jovilde", "jovini", "jovini", "jovini",
    "jovko", "jovko", "jovko", "jovmaur", "jovmaur", "jovmaur",
    "jovone", "jovone", "jovone", "jovonebruek", "jovonebruek", "jovonebruek",
    "jovoux", "jovoux", "jovoux", "jovovic", "jovovic", "jovovic",
    "jovski", "jovski", "jovski", "jovsson", "jovsson", "jovsson",
    "jovuru", "jovuru", "jovuru", "kalache", "kalache", "kalache",
    "kalado", "kalado", "kalado", "kalami", "kalami", "kalami",
    "kalani", "kalani", "kalani", "kalard", "kalard", "kalard",
    "kalaro", "kalaro", "kalaro", "kalberg", "kalberg", "kalberg",
    "kalek", "kalek", "kalek", "kalelli", "kalelli", "kalelli",
    "kalenko", "kalenko", "kalenko", "kalens", "kalens", "kalens",
    "kalensdelov", "kalensdelov", "kalensdelov", "kalez", "kalez", "kalez",
    "kalilde", "kalilde", "kalilde", "kalildeisto", "kalildeisto", "kalildeisto",
    "kalini", "kalini", "kalini", "kalko", "kalko", "kalko",
    "kalmaur", "kalmaur", "kalmaur", "kalone", "kalone", "kalone",
    "kaloux", "kaloux", "kaloux", "kalovic", "kalovic", "kalovic",
    "kalovicmuna", "kalovicmuna", "kalovicmuna", "kalski", "kalski", "kalski",
    "kalsson", "kalsson", "kalsson", "kalssonkose", "kalssonkose", "kalssonkose",
    "kaluru", "kaluru", "kaluru", "kosache", "kosache", "kosache",
    "kosado", "kosado", "kosado", "kosami", "kosami", "kosami",
    "kosani", "kosani", "kosani", "kosard", "kosard", "kosard",
    "kosaro", "kosaro", "kosaro", "kosberg", "kosberg", "kosberg",
    "kosek", "kosek", "kosek", "koselli", "koselli", "koselli",
    "kosellihove", "kosellihove", "kosellihove", "kosenko", "kosenko", "kosenko",
    "kosens", "kosens", "kosens", "kosez", "kosez", "kosez",
    "kosezzorski", "kosezzorski", "kosezzorski", "kosilde", "kosilde", "kosilde",
    "kosini", "kosini", "kosini", "kosinicerin", "kosinicerin", "kosinicerin",
    "kosko", "kosko", "kosko", "kosmaur", "kosmaur", "kosmaur",
    "kosone", "kosone", "kosone", "kosoneturil", "kosoneturil", "kosoneturil",
    "kosoux", "kosoux", "kosoux", "kosovic", "kosovic", "kosovic",
    "kosovic", "kosovic", "kosovic", "kosovicvele", "kosovicvele", "kosovicvele",
    "kosski", "kosski", "kosski", "kossson", "kossson", "kossson",
    "kosuru", "kosuru", "kosuru", "lonache", "lonache", "lonache",
    "lonado", "lonado", "lonado", "lonami", "lonami", "lonami",
    "lonani", "lonani", "lonani", "lonard", "lonard", "lonard",
    "lonaro", "lonaro", "lonaro", "lonberg", "lonberg", "lonberg",
    "lonek", "lonek", "lonek", "lonekvelado", "lonekvelado", "lonekvelado",
    "lonelli", "lonelli", "lonelli", "lonenko", "lonenko", "lonenko",
    "lonens", "lonens", "lonens", "lonenstanil", "lonenstanil", "lonenstanil",
    "lonez", "lonez", "lonez", "lonilde", "lonilde", "lonilde",
    "lonini", "lonini", "lonini", "lonko", "lonko", "lonko",
    "lonmaur", "lonmaur", "lonmaur", "lonmaurzoru", "lonmaurzoru", "lonmaurzoru",
    "lonone", "lonone", "lonone", "lonoux", "lonoux", "lonoux",
    "lonovic", "lonovic", "lonovic", "lonski", "lonski", "lonski",
    "lonsson", "lonsson", "lonsson", "lonuru", "lonuru", "lonuru",
    "merache", "merache", "merache", "merado", "merado", "merado",
    "merami", "merami", "merami", "merani", "merani", "merani",
    "meranibokss", "meranibokss", "meranibokss", "merard", "merard", "merard",
    "meraro", "meraro", "meraro", "merberg", "merberg", "merberg",
    "merek", "merek", "merek", "merelli", "merelli", "merelli",
    "merenko", "merenko", "merenko", "merens", "merens", "merens",
    "merez", "merez", "merez", "merilde", "merilde", "merilde",
    "merildemere", "merildemere", "merildemere", "merini", "merini", "merini",
    "merko", "merko", "merko", "mermaur", "mermaur", "mermaur",
    "mermaurmeri", "mermaurmeri", "mermaurmeri", "merone", "merone", "merone",
    "meroux", "meroux", "meroux", "merouxboken", "merouxboken", "merouxboken",
    "merovic", "merovic", "merovic", "merski", "merski", "merski",
    "merski", "merski", "merski", "merski", "merski", "merski",
    "mersson", "mersson", "mersson", "meruru", "meruru", "meruru",
    "munache", "munache", "munache", "munado", "munado", "munado",
    "munami", "munami", "munami", "munani", "munani", "munani",
    "munard", "munard", "munard", "munaro", "munaro", "munaro",
    "munberg", "munberg", "munberg", "munek", "munek", "munek",
    "munelli", "munelli", "munelli", "munenko", "munenko", "munenko",
    "munens", "munens", "munens", "munez", "munez", "munez",
    "munilde", "munilde", "munilde", "munini", "munini", "munini",
    "munko", "munko", "munko", "munmaur", "munmaur", "munmaur",
    "munone", "munone", "munone", "munonealdin", "munonealdin", "munonealdin",
    "munonekalon", "munonekalon", "munonekalon", "munoux", "munoux", "munoux",
    "munovic", "munovic", "munovic", "munski", "munski", "munski",
    "munskinadac", "munskinadac", "munskinadac", "munskisabon", "munskisabon", "munskisabon",
    "munsson", "munsson", "munsson", "munuru", "munuru", "munuru",
    "nadache", "nadache", "nadache", "nadado", "nadado", "nadado",
    "nadami", "nadami", "nadami", "nadani", "nadani", "nadani",
    "nadard", "nadard", "nadard", "nadaro", "nadaro", "nadaro",
    "nadberg", "nadberg", "nadberg", "nadek", "nadek", "nadek",
    "nadelli", "nadelli", "nadelli", "nadenko", "nadenko", "nadenko",
    "nadenkohova", "nadenkohova", "nadenkohova", "nadens", "nadens", "nadens",
    "nadez", "nadez", "nadez", "nadilde", "nadilde", "nadilde",
    "nadini", "nadini", "nadini", "nadko", "nadko", "nadko",
    "nadmaur", "nadmaur", "nadmaur", "nadone", "nadone", "nadone",
    "nadoux", "nadoux", "nadoux", "nadovic", "nadovic", "nadovic",
    "nadski", "nadski", "nadski", "nadsson", "nadsson", "nadsson",
    "naduru", "naduru", "naduru", "nadururoken", "nadururoken", "nadururoken",
    "orlache", "orlache", "orlache", "orlado", "orlado", "orlado",
    "orlami", "orlami", "orlami", "orlani", "orlani", "orlani",
    "orlard", "orlard", "orlard", "orlardhovac", "orlardhovac", "orlardhovac",
    "orlaro", "orlaro", "orlaro", "orlberg", "orlberg", "orlberg",
    "orlbergpasi", "orlbergpasi", "orlbergpasi", "orlek", "orlek", "orlek",
    "orlelli", "orlelli", "orlelli", "orlenko", "orlenko", "orlenko",
    "orlenkoweno", "orlenkoweno", "orlenkoweno", "orlens", "orlens", "orlens",
    "orlez", "orlez", "orlez", "orlilde", "orlilde", "orlilde",
    "orlini", "orlini", "orlini", "orlko", "orlko", "orlko",
    "orlkorenez", "orlkorenez", "orlkorenez", "orlmaur", "orlmaur", "orlmaur",
    "orlone", "orlone", "orlone", "orlone", "orlone", "orlone",
    "orlone", "orlone", "orlone", "orlone", "orlone", "orlone",
    "orloux", "orloux", "orloux", "orlovic", "orlovic", "orlovic",
    "orlovicsevi", "orlovicsevi", "orlovicsevi", "orlski", "orlski", "orlski",
    "orlsson", "orlsson", "orlsson", "orluru", "orluru", "orluru",
    "pasache", "pasache", "pasache", "pasado", "pasado", "pasado",
    "pasami", "pasami", "pasami", "pasani", "pasani", "pasani",
    "pasard", "pasard", "pasard", "pasardpasac", "pasardpasac", "pasardpasac",
    "pasaro", "pasaro", "pasaro", "pasberg", "pasberg", "pasberg",
    "pasek", "pasek", "pasek", "paselli", "paselli", "paselli",
    "pasenko", "pasenko", "pasenko", "pasens", "pasens", "pasens",
    "pasez", "pasez", "pasez", "pasilde", "pasilde", "pasilde",
    "pasildelona", "pasildelona", "pasildelona", "pasini", "pasini", "pasini",
    "pasko", "pasko", "pasko", "pasmaur", "pasmaur", "pasmaur",
    "pasone", "pasone", "pasone", "pasoux", "pasoux", "pasoux",
    "pasovic", "pasovic", "pasovic", "passki", "passki", "passki",
    "passkihovac", "passkihovac", "passkihovac", "passson", "passson", "passson",
    "pasuru", "pasuru", "pasuru", "renache", "renache", "renache",
    "renado", "renado", "renado", "renami", "renami", "renami",
    "renamicerez", "renamicerez", "renamicerez", "renani", "renani", "renani",
    "renard", "renard", "renard", "renaro", "renaro", "renaro",
    "renberg", "renberg", "renberg", "renbergjova", "renbergjova", "renbergjova",
    "renek", "renek", "renek", "renekhaloux", "renekhaloux", "renekhaloux",
    "renelli", "renelli", "renelli", "renellifale", "renellifale", "renellifale",
    "renellinadb", "renellinadb", "renellinadb", "renenko", "renenko", "renenko",
    "renens", "renens", "renens", "renez", "renez", "renez",
    "renezzorini", "renezzorini", "renezzorini", "renilde", "renilde", "renilde",
    "renini", "renini", "renini", "renko", "renko", "renko",
    "renmaur", "renmaur", "renmaur", "renone", "renone", "renone",
    "renoux", "renoux", "renoux", "renovic", "renovic", "renovic",
    "renovicdovu", "renovicdovu", "renovicdovu", "renski", "renski", "renski",
    "rensson", "rensson", "rensson", "renuru", "renuru", "renuru",
    "renuruwenon", "renuruwenon", "renuruwenon", "rokache", "rokache", "rokache",
    "rokachekals", "rokachekals", "rokachekals", "rokado", "rokado", "rokado",
    "rokadoceren", "rokadoceren", "rokadoceren", "rokami", "rokami", "rokami",
    "rokani", "rokani", "rokani", "rokanigrebe", "rokanigrebe", "rokanigrebe",
    "rokanivarin", "rokanivarin", "rokanivarin", "rokard", "rokard", "rokard",
    "rokaro", "rokaro", "rokaro", "rokberg", "rokberg", "rokberg",
    "rokek", "rokek", "rokek", "rokelli", "rokelli", "rokelli",
    "rokellifala", "rokellifala", "rokellifala", "rokenko", "rokenko", "rokenko",
    "rokens", "rokens", "rokens", "rokez", "rokez", "rokez",
    "rokilde", "rokilde", "rokilde", "rokildesaba", "rokildesaba", "rokildesaba",
    "rokini", "rokini", "rokini", "rokko", "rokko", "rokko",
    "rokmaur", "rokmaur", "rokmaur", "rokone", "rokone", "rokone",
    "rokoux", "rokoux", "rokoux", "rokovic", "rokovic", "rokovic",
    "rokski", "rokski", "rokski", "roksson", "roksson", "roksson",
    "rokuru", "rokuru", "rokuru", "sabache", "sabache", "sabache",
    "sabado", "sabado", "sabado", "sabami", "sabami", "sabami",
    "sabamilonko", "sabamilonko", "sabamilonko", "sabani", "sabani", "sabani",
    "sabard", "sabard", "sabard", "sabaro", "sabaro", "sabaro",
    "sabberg", "sabberg", "sabberg", "sabek", "sabek", "sabek",
    "sabelli", "sabelli", "sabelli", "sabenko", "sabenko", "sabenko",
    "sabens", "sabens", "sabens", "sabez", "sabez", "sabez",
    "sabezkosell", "sabezkosell", "sabezkosell", "sabilde", "sabilde", "sabilde",
    "sabini", "sabini", "sabini", "sabinivarad", "sabinivarad", "sabinivarad",
    "sabko", "sabko", "sabko", "sabmaur", "sabmaur", "sabmaur",
    "sabmaurroka", "sabmaurroka", "sabmaurroka", "sabone", "sabone", "sabone",
    "saboux", "saboux", "saboux", "sabovic", "sabovic", "sabovic",
    "sabski", "sabski", "sabski", "sabsson", "sabsson", "sabsson",
    "saburu", "saburu", "saburu", "saburujoven", "saburujoven", "saburujoven",
    "sevache", "sevache", "sevache", "sevado", "sevado", "sevado",
    "sevami", "sevami", "sevami", "sevani", "sevani", "sevani",
    "sevanikalil", "sevanikalil", "sevanikalil", "sevard", "sevard", "sevard",
    "sevaro", "sevaro", "sevaro", "sevberg", "sevberg", "sevberg",
    "sevek", "sevek", "sevek", "sevelli", "sevelli", "sevelli",
    "sevenko", "sevenko", "sevenko", "sevens", "sevens", "sevens",
    "sevez", "sevez", "sevez", "sevilde", "sevilde", "sevilde",
    "sevini", "sevini", "sevini", "sevinizorad", "sevinizorad", "sevinizorad",
    "sevko", "sevko", "sevko", "sevkobokami", "sevkobokami", "sevkobokami",
    "sevmaur", "sevmaur", "sevmaur", "sevmaurhove", "sevmaurhove", "sevmaurhove",
    "sevone", "sevone", "sevone", "sevoux", "sevoux", "sevoux",
    "sevouxmerbe", "sevouxmerbe", "sevouxmerbe", "sevouxrenen", "sevouxrenen", "sevouxrenen",
    "sevovic", "sevovic", "sevovic", "sevski", "sevski", "sevski",
    "sevsson", "sevsson", "sevsson", "sevuru", "sevuru", "sevuru",
    "tanache", "tanache", "tanache", "tanado", "tanado", "tanado",
    "tanami", "tanami", "tanami", "tanani", "tanani", "tanani",
    "tanard", "tanard", "tanard", "tanaro", "tanaro", "tanaro",
    "tanberg", "tanberg", "tanberg", "tanek", "tanek", "tanek",
    "tanelli", "tanelli", "tanelli", "tanelliroke", "tanelliroke", "tanelliroke",
    "tanellivelo", "tanellivelo", "tanellivelo", "tanenko", "tanenko", "tanenko",
    "tanenkogreu", "tanenkogreu", "tanenkogreu", "tanens", "tanens", "tanens",
    "tanez", "tanez", "tanez", "tanilde", "tanilde", "tanilde",
    "tanini", "tanini", "tanini", "tanko", "tanko", "tanko",
    "tankoceroux", "tankoceroux", "tankoceroux", "tanmaur", "tanmaur", "tanmaur",
    "tanone", "tanone", "tanone", "tanoux", "tanoux", "tanoux",
    "tanovic", "tanovic", "tanovic", "tanski", "tanski", "tanski",
    "tansson", "tansson", "tansson", "tanuru", "tanuru", "tanuru",
    "turache", "turache", "turache", "turado", "turado", "turado",
    "turadogreov", "turadogreov", "turadogreov", "turami", "turami", "turami",
    "turani", "turani", "turani", "turard", "turard", "turard",
    "turaro", "turaro", "turaro", "turberg", "turberg", "turberg",
    "turberghova", "turberghova", "turberghova", "turbergjove", "turbergjove", "turbergjove",
    "turek", "turek", "turek", "turelli", "turelli", "turelli",
    "turenko", "turenko", "turenko", "turenkomero", "turenkomero", "turenkomero",
    "turens", "turens", "turens", "turez", "turez", "turez",
    "turilde", "turilde", "turilde", "turildesabb", "turildesabb", "turildesabb",
    "turini", "turini", "turini", "turko", "turko", "turko",
    "turmaur", "turmaur", "turmaur", "turone", "turone", "turone",
    "turoux", "turoux", "turoux", "turouxjovon", "turouxjovon", "turouxjovon",
    "turovic", "turovic", "turovic", "turski", "turski", "turski",
    "turskivarar", "turskivarar", "turskivarar", "tursson", "tursson", "tursson",
    "tururu", "tururu", "tururu", "van hal", "van hal", "van hal",
    "varache", "varache", "varache", "varado", "varado", "varado",
    "varadosabin", "varadosabin", "varadosabin", "varami", "varami", "varami",
    "varani", "varani", "varani", "varard", "varard", "varard",
    "varardrokou", "varardrokou", "varardrokou", "vararo", "vararo", "vararo",
    "varberg", "varberg", "varberg", "varbergcero", "varbergcero", "varbergcero",
    "varbergnada", "varbergnada", "varbergnada", "varek", "varek", "varek",
    "varelli", "varelli", "varelli", "varenko", "varenko", "varenko",
    "varens", "varens", "varens", "varez", "varez", "varez",
    "varilde", "varilde", "varilde", "varini", "varini", "varini",
    "varko", "varko", "varko", "varko", "varko", "varko",
    "varmaur", "varmaur", "varmaur", "varone", "varone", "varone",
    "varoux", "varoux", "varoux", "varovic", "varovic", "varovic",
    "varski", "varski", "varski", "varsson", "varsson", "varsson",
    "varuru", "varuru", "varuru", "velache", "velache", "velache",
    "velado", "velado", "velado", "velami", "velami", "velami",
    "velani", "velani", "velani", "velanibokek", "velanibokek", "velanibokek",
    "velard", "velard", "velard", "velardmerov", "velardmerov", "velardmerov",
    "velaro", "velaro", "velaro", "velberg", "velberg", "velberg",
    "velek", "velek", "velek", "velelli", "velelli", "velelli",
    "velenko", "velenko", "velenko", "velens", "velens", "velens",
    "velez", "velez", "velez", "veleztanoux", "veleztanoux", "veleztanoux",
    "velilde", "velilde", "velilde", "velini", "velini", "velini",
    "velko", "velko", "velko", "velmaur", "velmaur", "velmaur",
    "velone", "velone", "velone", "veloux", "veloux", "veloux",
    "velovic", "velovic", "velovic", "velski", "velski", "velski",
    "velsson", "velsson", "velsson", "veluru", "veluru", "veluru",
    "wenache", "wenache", "wenache", "wenado", "wenado", "wenado",
    "wenadovelac", "wenadovelac", "wenadovelac", "wenami", "wenami", "wenami",
    "wenani", "wenani", "wenani", "wenard", "wenard", "wenard",
    "wenardhovss", "wenardhovss", "wenardhovss", "wenaro", "wenaro", "wenaro",
    "wenarobruko", "wenarobruko", "wenarobruko", "wenberg", "wenberg", "wenberg",
    "wenbergfale", "wenbergfale", "wenbergfale", "wenek", "wenek", "wenek",
    "wenelli", "wenelli", "wenelli", "wenenko", "wenenko", "wenenko",
    "wenens", "wenens", "wenens", "wenez", "wenez", "wenez",
    "wenilde", "wenilde", "wenilde", "wenini", "wenini", "wenini",
    "wenko", "wenko", "wenko", "wenmaur", "wenmaur", "wenmaur",
    "wenone", "wenone", "wenone", "wenoux", "wenoux", "wenoux",
    "wenovic", "wenovic", "wenovic", "wenovicboke", "wenovicboke", "wenovicboke",
    "wenski", "wenski", "wenski", "wensson", "wensson", "wensson",
    "wenuru", "wenuru", "wenuru", "zorache", "zorache", "zorache",
    "zorado", "zorado", "zorado", "zorami", "zorami", "zorami",
    "zoramibokan", "zoramibokan", "zoramibokan", "zorani", "zorani", "zorani",
    "zorard", "zorard", "zorard", "zoraro", "zoraro", "zoraro",
    "zorberg", "zorberg", "zorberg", "zorek", "zorek", "zorek",
    "zorelli", "zorelli", "zorelli", "zorenko", "zorenko", "zorenko",
    "zorens", "zorens", "zorens", "zorez", "zorez", "zorez",
    "zorilde", "zorilde", "zorilde", "zorildelono", "zorildelono", "zorildelono",
    "zorildesevi", "zorildesevi", "zorildesevi", "zorini", "zorini", "zorini",
    "zorko", "zorko", "zorko", "zormaur", "zormaur", "zormaur",
    "zorone", "zorone", "zorone", "zoroux", "zoroux", "zoroux",
    "zorovic", "zorovic", "zorovic", "zorski", "zorski", "zorski",
    "zorsson", "zorsson", "zorsson", "zoruru", "zoruru", "zoruru",
};

// Gives the number that belongs to the same row of kcNameList, since sorting by spelling leaves
// the numbers out of sequence. The three rows of a name carry consecutive numbers: rows 0 to 2,
// "aldache", give 1623, 1624 and 1625. Longer runs of one spelling can jump: the nine "bruard"
// rows give 216 to 218 and then 2391 to 2396, so adding an offset to the first number is wrong
// there and each row has to be read. Values run from 0 to 2411 and fit int16_t, whose limit is
// 32767. Going from a number back to a row takes a scan.
const int16_t kcNameIndexList[kNameListRows] = {
    1623, 1624, 1625, 1614, 1615, 1616, 1635, 1636, 1637, 1593, 1594, 1595,
    1602, 1603, 1604, 1647, 1648, 1649, 1620, 1621, 1622, 1638, 1639, 1640,
    1611, 1612, 1613, 2343, 2344, 2345, 1590, 1591, 1592, 1617, 1618, 1619,
    2298, 2299, 2300, 1596, 1597, 1598, 1644, 1645, 1646, 1605, 1606, 1607,
    2160, 2161, 2162, 1584, 1585, 1586, 1587, 1588, 1589, 2304, 2305, 2306,
    1629, 1630, 1631, 2181, 2182, 2183, 1641, 1642, 1643, 1608, 1609, 1610,
    1626, 1627, 1628, 1599, 1600, 1601, 1632, 1633, 1634, 1689, 1690, 1691,
    1680, 1681, 1682, 1701, 1702, 1703, 1659, 1660, 1661, 1668, 1669, 1670,
    1713, 1714, 1715, 2235, 2236, 2237, 1686, 1687, 1688, 2307, 2308, 2309,
    1704, 1705, 1706, 2337, 2338, 2339, 1677, 1678, 1679, 1656, 1657, 1658,
    1683, 1684, 1685, 1662, 1663, 1664, 1710, 1711, 1712, 2169, 2170, 2171,
    1671, 1672, 1673, 1650, 1651, 1652, 1653, 1654, 1655, 2001, 2002, 2003,
    1695, 1696, 1697, 1707, 1708, 1709, 1674, 1675, 1676, 2205, 2206, 2207,
    1692, 1693, 1694, 1665, 1666, 1667, 2004, 2005, 2006, 1698, 1699, 1700,
    237, 238, 239, 2097, 2098, 2099, 228, 229, 230, 249, 250, 251,
    207, 208, 209, 216, 217, 218, 2391, 2392, 2393, 2394, 2395, 2396,
    261, 262, 263, 234, 235, 236, 252, 253, 254, 225, 226, 227,
    2148, 2149, 2150, 204, 205, 206, 231, 232, 233, 210, 211, 212,
    258, 259, 260, 219, 220, 221, 2094, 2095, 2096, 198, 199, 200,
    201, 202, 203, 243, 244, 245, 255, 256, 257, 222, 223, 224,
    1986, 1987, 1988, 240, 241, 242, 213, 214, 215, 246, 247, 248,
    1755, 1756, 1757, 2016, 2017, 2018, 1746, 1747, 1748, 1767, 1768, 1769,
    1725, 1726, 1727, 2256, 2257, 2258, 1734, 1735, 1736, 1779, 1780, 1781,
    1752, 1753, 1754, 1770, 1771, 1772, 2091, 2092, 2093, 1743, 1744, 1745,
    1722, 1723, 1724, 1749, 1750, 1751, 1728, 1729, 1730, 1776, 1777, 1778,
    1737, 1738, 1739, 1995, 1996, 1997, 1716, 1717, 1718, 1719, 1720, 1721,
    1761, 1762, 1763, 2376, 2377, 2378, 2166, 2167, 2168, 1773, 1774, 1775,
    1740, 1741, 1742, 2241, 2242, 2243, 1758, 1759, 1760, 1731, 1732, 1733,
    1764, 1765, 1766, 105, 106, 107, 96, 97, 98, 117, 118, 119,
    75, 76, 77, 2385, 2386, 2387, 84, 85, 86, 129, 130, 131,
    102, 103, 104, 120, 121, 122, 93, 94, 95, 72, 73, 74,
    99, 100, 101, 78, 79, 80, 126, 127, 128, 2043, 2044, 2045,
    87, 88, 89, 66, 67, 68, 69, 70, 71, 111, 112, 113,
    123, 124, 125, 90, 91, 92, 108, 109, 110, 81, 82, 83,
    114, 115, 116, 2172, 2173, 2174, 1821, 1822, 1823, 1812, 1813, 1814,
    1833, 1834, 1835, 1791, 1792, 1793, 2259, 2260, 2261, 1800, 1801, 1802,
    2268, 2269, 2270, 1845, 1846, 1847, 1818, 1819, 1820, 1836, 1837, 1838,
    1809, 1810, 1811, 1998, 1999, 2000, 1788, 1789, 1790, 1815, 1816, 1817,
    1794, 1795, 1796, 1842, 1843, 1844, 2355, 2356, 2357, 1803, 1804, 1805,
    1782, 1783, 1784, 2115, 2116, 2117, 1785, 1786, 1787, 1827, 1828, 1829,
    2085, 2086, 2087, 1839, 1840, 1841, 1806, 1807, 1808, 1824, 1825, 1826,
    1797, 1798, 1799, 1830, 1831, 1832, 303, 304, 305, 294, 295, 296,
    315, 316, 317, 273, 274, 275, 282, 283, 284, 327, 328, 329,
    2109, 2110, 2111, 300, 301, 302, 2364, 2365, 2366, 318, 319, 320,
    291, 292, 293, 270, 271, 272, 297, 298, 299, 276, 277, 278,
    324, 325, 326, 285, 286, 287, 264, 265, 266, 267, 268, 269,
    309, 310, 311, 321, 322, 323, 288, 289, 290, 306, 307, 308,
    279, 280, 281, 312, 313, 314, 2229, 2230, 2231, 1887, 1888, 1889,
    1878, 1879, 1880, 2271, 2272, 2273, 1899, 1900, 1901, 1857, 1858, 1859,
    1866, 1867, 1868, 1911, 1912, 1913, 2199, 2200, 2201, 1884, 1885, 1886,
    1902, 1903, 1904, 1875, 1876, 1877, 1854, 1855, 1856, 1881, 1882, 1883,
    1860, 1861, 1862, 2019, 2020, 2021, 1908, 1909, 1910, 1869, 1870, 1871,
    1848, 1849, 1850, 1851, 1852, 1853, 1893, 1894, 1895, 2046, 2047, 2048,
    1905, 1906, 1907, 2358, 2359, 2360, 1872, 1873, 1874, 1890, 1891, 1892,
    1863, 1864, 1865, 1896, 1897, 1898, 831, 832, 833, 822, 823, 824,
    843, 844, 845, 801, 802, 803, 810, 811, 812, 855, 856, 857,
    828, 829, 830, 846, 847, 848, 819, 820, 821, 798, 799, 800,
    825, 826, 827, 804, 805, 806, 2154, 2155, 2156, 852, 853, 854,
    813, 814, 815, 792, 793, 794, 795, 796, 797, 837, 838, 839,
    2079, 2080, 2081, 849, 850, 851, 816, 817, 818, 834, 835, 836,
    807, 808, 809, 840, 841, 842, 1953, 1954, 1955, 1944, 1945, 1946,
    1965, 1966, 1967, 1923, 1924, 1925, 1932, 1933, 1934, 1977, 1978, 1979,
    1950, 1951, 1952, 1968, 1969, 1970, 1941, 1942, 1943, 1920, 1921, 1922,
    2301, 2302, 2303, 1947, 1948, 1949, 1926, 1927, 1928, 2127, 2128, 2129,
    1974, 1975, 1976, 1935, 1936, 1937, 2292, 2293, 2294, 1914, 1915, 1916,
    1917, 1918, 1919, 1959, 1960, 1961, 1971, 1972, 1973, 1938, 1939, 1940,
    1956, 1957, 1958, 1929, 1930, 1931, 1962, 1963, 1964, 897, 898, 899,
    2013, 2014, 2015, 888, 889, 890, 909, 910, 911, 1992, 1993, 1994,
    867, 868, 869, 876, 877, 878, 921, 922, 923, 894, 895, 896,
    912, 913, 914, 2247, 2248, 2249, 885, 886, 887, 864, 865, 866,
    891, 892, 893, 870, 871, 872, 918, 919, 920, 879, 880, 881,
    858, 859, 860, 861, 862, 863, 2250, 2251, 2252, 903, 904, 905,
    2289, 2290, 2291, 915, 916, 917, 882, 883, 884, 900, 901, 902,
    873, 874, 875, 906, 907, 908, 963, 964, 965, 954, 955, 956,
    975, 976, 977, 933, 934, 935, 942, 943, 944, 2349, 2350, 2351,
    987, 988, 989, 960, 961, 962, 978, 979, 980, 951, 952, 953,
    2037, 2038, 2039, 930, 931, 932, 957, 958, 959, 936, 937, 938,
    984, 985, 986, 945, 946, 947, 924, 925, 926, 927, 928, 929,
    969, 970, 971, 2103, 2104, 2105, 981, 982, 983, 948, 949, 950,
    966, 967, 968, 939, 940, 941, 972, 973, 974, 1029, 1030, 1031,
    1020, 1021, 1022, 1041, 1042, 1043, 999, 1000, 1001, 1008, 1009, 1010,
    1053, 1054, 1055, 1026, 1027, 1028, 1044, 1045, 1046, 1017, 1018, 1019,
    996, 997, 998, 1023, 1024, 1025, 2022, 2023, 2024, 1002, 1003, 1004,
    1050, 1051, 1052, 2262, 2263, 2264, 1011, 1012, 1013, 990, 991, 992,
    993, 994, 995, 1035, 1036, 1037, 1047, 1048, 1049, 1014, 1015, 1016,
    2316, 2317, 2318, 1032, 1033, 1034, 1005, 1006, 1007, 2280, 2281, 2282,
    1038, 1039, 1040, 171, 172, 173, 162, 163, 164, 183, 184, 185,
    141, 142, 143, 150, 151, 152, 195, 196, 197, 168, 169, 170,
    186, 187, 188, 159, 160, 161, 2025, 2026, 2027, 138, 139, 140,
    165, 166, 167, 144, 145, 146, 2295, 2296, 2297, 192, 193, 194,
    153, 154, 155, 2340, 2341, 2342, 132, 133, 134, 135, 136, 137,
    177, 178, 179, 2274, 2275, 2276, 189, 190, 191, 156, 157, 158,
    2388, 2389, 2390, 2121, 2122, 2123, 174, 175, 176, 147, 148, 149,
    180, 181, 182, 633, 634, 635, 624, 625, 626, 645, 646, 647,
    603, 604, 605, 612, 613, 614, 657, 658, 659, 630, 631, 632,
    648, 649, 650, 2187, 2188, 2189, 621, 622, 623, 600, 601, 602,
    627, 628, 629, 2283, 2284, 2285, 606, 607, 608, 654, 655, 656,
    615, 616, 617, 594, 595, 596, 597, 598, 599, 2142, 2143, 2144,
    639, 640, 641, 651, 652, 653, 618, 619, 620, 636, 637, 638,
    609, 610, 611, 642, 643, 644, 369, 370, 371, 360, 361, 362,
    381, 382, 383, 339, 340, 341, 2010, 2011, 2012, 348, 349, 350,
    393, 394, 395, 366, 367, 368, 384, 385, 386, 357, 358, 359,
    336, 337, 338, 363, 364, 365, 342, 343, 344, 390, 391, 392,
    2031, 2032, 2033, 351, 352, 353, 330, 331, 332, 333, 334, 335,
    2190, 2191, 2192, 375, 376, 377, 387, 388, 389, 2322, 2323, 2324,
    354, 355, 356, 372, 373, 374, 2397, 2398, 2399, 2400, 2401, 2402,
    345, 346, 347, 378, 379, 380, 1095, 1096, 1097, 1086, 1087, 1088,
    1107, 1108, 1109, 1065, 1066, 1067, 1074, 1075, 1076, 1119, 1120, 1121,
    1092, 1093, 1094, 1110, 1111, 1112, 1083, 1084, 1085, 1062, 1063, 1064,
    1089, 1090, 1091, 1068, 1069, 1070, 1116, 1117, 1118, 1077, 1078, 1079,
    1056, 1057, 1058, 1059, 1060, 1061, 1101, 1102, 1103, 2139, 2140, 2141,
    2124, 2125, 2126, 1113, 1114, 1115, 1080, 1081, 1082, 1098, 1099, 1100,
    2223, 2224, 2225, 2082, 2083, 2084, 1071, 1072, 1073, 1104, 1105, 1106,
    1161, 1162, 1163, 1152, 1153, 1154, 1173, 1174, 1175, 1131, 1132, 1133,
    1140, 1141, 1142, 1185, 1186, 1187, 1158, 1159, 1160, 1176, 1177, 1178,
    1149, 1150, 1151, 1128, 1129, 1130, 2052, 2053, 2054, 1155, 1156, 1157,
    1134, 1135, 1136, 1182, 1183, 1184, 1143, 1144, 1145, 1122, 1123, 1124,
    1125, 1126, 1127, 1167, 1168, 1169, 1179, 1180, 1181, 1146, 1147, 1148,
    1164, 1165, 1166, 1137, 1138, 1139, 1170, 1171, 1172, 2253, 2254, 2255,
    501, 502, 503, 492, 493, 494, 513, 514, 515, 471, 472, 473,
    480, 481, 482, 2244, 2245, 2246, 525, 526, 527, 498, 499, 500,
    2214, 2215, 2216, 516, 517, 518, 489, 490, 491, 468, 469, 470,
    2007, 2008, 2009, 495, 496, 497, 474, 475, 476, 522, 523, 524,
    483, 484, 485, 462, 463, 464, 2040, 2041, 2042, 465, 466, 467,
    507, 508, 509, 2403, 2404, 2405, 2406, 2407, 2408, 2409, 2410, 2411,
    519, 520, 521, 486, 487, 488, 2064, 2065, 2066, 504, 505, 506,
    477, 478, 479, 510, 511, 512, 699, 700, 701, 690, 691, 692,
    711, 712, 713, 669, 670, 671, 678, 679, 680, 2319, 2320, 2321,
    723, 724, 725, 696, 697, 698, 714, 715, 716, 687, 688, 689,
    666, 667, 668, 693, 694, 695, 672, 673, 674, 720, 721, 722,
    2070, 2071, 2072, 681, 682, 683, 660, 661, 662, 663, 664, 665,
    705, 706, 707, 717, 718, 719, 684, 685, 686, 702, 703, 704,
    2208, 2209, 2210, 675, 676, 677, 708, 709, 710, 765, 766, 767,
    756, 757, 758, 777, 778, 779, 2325, 2326, 2327, 735, 736, 737,
    744, 745, 746, 789, 790, 791, 762, 763, 764, 2076, 2077, 2078,
    780, 781, 782, 2133, 2134, 2135, 753, 754, 755, 2175, 2176, 2177,
    2367, 2368, 2369, 732, 733, 734, 759, 760, 761, 738, 739, 740,
    2346, 2347, 2348, 786, 787, 788, 747, 748, 749, 726, 727, 728,
    729, 730, 731, 771, 772, 773, 783, 784, 785, 750, 751, 752,
    2196, 2197, 2198, 768, 769, 770, 741, 742, 743, 774, 775, 776,
    2211, 2212, 2213, 1227, 1228, 1229, 2313, 2314, 2315, 1218, 1219, 1220,
    2379, 2380, 2381, 1239, 1240, 1241, 1197, 1198, 1199, 2058, 2059, 2060,
    2286, 2287, 2288, 1206, 1207, 1208, 1251, 1252, 1253, 1224, 1225, 1226,
    1242, 1243, 1244, 1215, 1216, 1217, 2220, 2221, 2222, 1194, 1195, 1196,
    1221, 1222, 1223, 1200, 1201, 1202, 1248, 1249, 1250, 2328, 2329, 2330,
    1209, 1210, 1211, 1188, 1189, 1190, 1191, 1192, 1193, 1233, 1234, 1235,
    1245, 1246, 1247, 1212, 1213, 1214, 1230, 1231, 1232, 1203, 1204, 1205,
    1236, 1237, 1238, 1293, 1294, 1295, 1284, 1285, 1286, 1305, 1306, 1307,
    2151, 2152, 2153, 1263, 1264, 1265, 1272, 1273, 1274, 1317, 1318, 1319,
    1290, 1291, 1292, 1308, 1309, 1310, 1281, 1282, 1283, 1260, 1261, 1262,
    1287, 1288, 1289, 1266, 1267, 1268, 2217, 2218, 2219, 1314, 1315, 1316,
    1275, 1276, 1277, 1989, 1990, 1991, 1254, 1255, 1256, 1257, 1258, 1259,
    2334, 2335, 2336, 1299, 1300, 1301, 1311, 1312, 1313, 1278, 1279, 1280,
    1296, 1297, 1298, 1269, 1270, 1271, 1302, 1303, 1304, 2034, 2035, 2036,
    567, 568, 569, 558, 559, 560, 579, 580, 581, 537, 538, 539,
    2088, 2089, 2090, 546, 547, 548, 591, 592, 593, 564, 565, 566,
    582, 583, 584, 555, 556, 557, 534, 535, 536, 561, 562, 563,
    540, 541, 542, 588, 589, 590, 549, 550, 551, 2352, 2353, 2354,
    528, 529, 530, 2049, 2050, 2051, 531, 532, 533, 2202, 2203, 2204,
    573, 574, 575, 585, 586, 587, 2073, 2074, 2075, 2163, 2164, 2165,
    552, 553, 554, 570, 571, 572, 543, 544, 545, 576, 577, 578,
    435, 436, 437, 426, 427, 428, 447, 448, 449, 405, 406, 407,
    414, 415, 416, 459, 460, 461, 432, 433, 434, 450, 451, 452,
    423, 424, 425, 2055, 2056, 2057, 2310, 2311, 2312, 402, 403, 404,
    2028, 2029, 2030, 429, 430, 431, 408, 409, 410, 456, 457, 458,
    417, 418, 419, 396, 397, 398, 2238, 2239, 2240, 399, 400, 401,
    441, 442, 443, 453, 454, 455, 420, 421, 422, 438, 439, 440,
    411, 412, 413, 444, 445, 446, 1359, 1360, 1361, 1350, 1351, 1352,
    2157, 2158, 2159, 1371, 1372, 1373, 1329, 1330, 1331, 1338, 1339, 1340,
    1383, 1384, 1385, 1356, 1357, 1358, 2331, 2332, 2333, 2265, 2266, 2267,
    1374, 1375, 1376, 1347, 1348, 1349, 1326, 1327, 1328, 2061, 2062, 2063,
    1353, 1354, 1355, 1332, 1333, 1334, 1380, 1381, 1382, 2193, 2194, 2195,
    1341, 1342, 1343, 1320, 1321, 1322, 1323, 1324, 1325, 1365, 1366, 1367,
    1377, 1378, 1379, 2112, 2113, 2114, 1344, 1345, 1346, 1362, 1363, 1364,
    2373, 2374, 2375, 1335, 1336, 1337, 1368, 1369, 1370, 1980, 1981, 1982,
    39, 40, 41, 30, 31, 32, 2145, 2146, 2147, 51, 52, 53,
    9, 10, 11, 18, 19, 20, 2277, 2278, 2279, 63, 64, 65,
    36, 37, 38, 2361, 2362, 2363, 2370, 2371, 2372, 54, 55, 56,
    27, 28, 29, 6, 7, 8, 33, 34, 35, 12, 13, 14,
    60, 61, 62, 21, 22, 23, 0, 1, 2, 2382, 2383, 2384,
    3, 4, 5, 45, 46, 47, 57, 58, 59, 24, 25, 26,
    42, 43, 44, 15, 16, 17, 48, 49, 50, 1425, 1426, 1427,
    1416, 1417, 1418, 1437, 1438, 1439, 1395, 1396, 1397, 2232, 2233, 2234,
    1404, 1405, 1406, 2118, 2119, 2120, 1449, 1450, 1451, 1422, 1423, 1424,
    1440, 1441, 1442, 1413, 1414, 1415, 1392, 1393, 1394, 1419, 1420, 1421,
    1398, 1399, 1400, 2106, 2107, 2108, 1446, 1447, 1448, 1407, 1408, 1409,
    1386, 1387, 1388, 1389, 1390, 1391, 1431, 1432, 1433, 1443, 1444, 1445,
    1410, 1411, 1412, 1428, 1429, 1430, 1401, 1402, 1403, 1434, 1435, 1436,
    1491, 1492, 1493, 1482, 1483, 1484, 1983, 1984, 1985, 1503, 1504, 1505,
    1461, 1462, 1463, 1470, 1471, 1472, 2100, 2101, 2102, 1515, 1516, 1517,
    2184, 2185, 2186, 1488, 1489, 1490, 2178, 2179, 2180, 1506, 1507, 1508,
    1479, 1480, 1481, 1458, 1459, 1460, 1485, 1486, 1487, 1464, 1465, 1466,
    1512, 1513, 1514, 1473, 1474, 1475, 1452, 1453, 1454, 1455, 1456, 1457,
    1497, 1498, 1499, 1509, 1510, 1511, 1476, 1477, 1478, 2136, 2137, 2138,
    1494, 1495, 1496, 1467, 1468, 1469, 1500, 1501, 1502, 1557, 1558, 1559,
    1548, 1549, 1550, 1569, 1570, 1571, 2226, 2227, 2228, 1527, 1528, 1529,
    1536, 1537, 1538, 1581, 1582, 1583, 1554, 1555, 1556, 1572, 1573, 1574,
    1545, 1546, 1547, 1524, 1525, 1526, 1551, 1552, 1553, 1530, 1531, 1532,
    1578, 1579, 1580, 2130, 2131, 2132, 2067, 2068, 2069, 1539, 1540, 1541,
    1518, 1519, 1520, 1521, 1522, 1523, 1563, 1564, 1565, 1575, 1576, 1577,
    1542, 1543, 1544, 1560, 1561, 1562, 1533, 1534, 1535, 1566, 1567, 1568,
};

// Spoken surnames, selected by the row of kcNameList and not by the number from kcNameIndexList.
// For "aldache" at row 0 the right entry is element 0, "Aldache"; using its number 1623 as the
// subscript would fetch another name. The capitals and the word break missing from the joined keys
// are present here, as in "Aldelli Ceru" for "aldelliceru". Entries are pointers to string
// literals with static lifetime, so they need no freeing and must not be written through. Whether
// equal literals share an address is up to the compiler, so compare the text and not the pointers.
const char* const kcSurnameSpeech[kNameListRows] = {
    "Aldache", "Aldache", "Aldache", "Aldado", "Aldado", "Aldado",
    "Aldami", "Aldami", "Aldami", "Aldani", "Aldani", "Aldani",
    "Aldard", "Aldard", "Aldard", "Aldaro", "Aldaro", "Aldaro",
    "Aldberg", "Aldberg", "Aldberg", "Aldek", "Aldek", "Aldek",
    "Aldelli", "Aldelli", "Aldelli", "Aldelli Ceru", "Aldelli Ceru", "Aldelli Ceru",
    "Aldenko", "Aldenko", "Aldenko", "Aldens", "Aldens", "Aldens",
    "Aldens Orlam", "Aldens Orlam", "Aldens Orlam", "Aldez", "Aldez", "Aldez",
    "Aldilde", "Aldilde", "Aldilde", "Aldini", "Aldini", "Aldini",
    "Aldini Pasac", "Aldini Pasac", "Aldini Pasac", "Aldko", "Aldko", "Aldko",
    "Aldmaur", "Aldmaur", "Aldmaur", "Aldmaur Alds", "Aldmaur Alds", "Aldmaur Alds",
    "Aldone", "Aldone", "Aldone", "Aldone Sabsk", "Aldone Sabsk", "Aldone Sabsk",
    "Aldoux", "Aldoux", "Aldoux", "Aldovic", "Aldovic", "Aldovic",
    "Aldski", "Aldski", "Aldski", "Aldsson", "Aldsson", "Aldsson",
    "Alduru", "Alduru", "Alduru", "Bokache", "Bokache", "Bokache",
    "Bokado", "Bokado", "Bokado", "Bokami", "Bokami", "Bokami",
    "Bokani", "Bokani", "Bokani", "Bokard", "Bokard", "Bokard",
    "Bokaro", "Bokaro", "Bokaro", "Bokaro Wenko", "Bokaro Wenko", "Bokaro Wenko",
    "Bokberg", "Bokberg", "Bokberg", "Bokberg Merm", "Bokberg Merm", "Bokberg Merm",
    "Bokek", "Bokek", "Bokek", "Bokek Pasami", "Bokek Pasami", "Bokek Pasami",
    "Bokelli", "Bokelli", "Bokelli", "Bokenko", "Bokenko", "Bokenko",
    "Bokens", "Bokens", "Bokens", "Bokez", "Bokez", "Bokez",
    "Bokilde", "Bokilde", "Bokilde", "Bokilde Kalu", "Bokilde Kalu", "Bokilde Kalu",
    "Bokini", "Bokini", "Bokini", "Bokko", "Bokko", "Bokko",
    "Bokmaur", "Bokmaur", "Bokmaur", "Bokmaur Kosa", "Bokmaur Kosa", "Bokmaur Kosa",
    "Bokone", "Bokone", "Bokone", "Bokoux", "Bokoux", "Bokoux",
    "Bokovic", "Bokovic", "Bokovic", "Bokovic Zora", "Bokovic Zora", "Bokovic Zora",
    "Bokski", "Bokski", "Bokski", "Boksson", "Boksson", "Boksson",
    "Boksson Lone", "Boksson Lone", "Boksson Lone", "Bokuru", "Bokuru", "Bokuru",
    "Bruache", "Bruache", "Bruache", "Bruache Sevo", "Bruache Sevo", "Bruache Sevo",
    "Bruado", "Bruado", "Bruado", "Bruami", "Bruami", "Bruami",
    "Bruani", "Bruani", "Bruani", "Bruard", "Bruard", "Bruard",
    "Bruard", "Bruard", "Bruard", "Bruard", "Bruard", "Bruard",
    "Bruaro", "Bruaro", "Bruaro", "Bruberg", "Bruberg", "Bruberg",
    "Bruek", "Bruek", "Bruek", "Bruelli", "Bruelli", "Bruelli",
    "Bruelli Nada", "Bruelli Nada", "Bruelli Nada", "Bruenko", "Bruenko", "Bruenko",
    "Bruens", "Bruens", "Bruens", "Bruez", "Bruez", "Bruez",
    "Bruilde", "Bruilde", "Bruilde", "Bruini", "Bruini", "Bruini",
    "Bruini Lonov", "Bruini Lonov", "Bruini Lonov", "Bruko", "Bruko", "Bruko",
    "Brumaur", "Brumaur", "Brumaur", "Bruone", "Bruone", "Bruone",
    "Bruoux", "Bruoux", "Bruoux", "Bruovic", "Bruovic", "Bruovic",
    "Bruovic Dela", "Bruovic Dela", "Bruovic Dela", "Bruski", "Bruski", "Bruski",
    "Brusson", "Brusson", "Brusson", "Bruuru", "Bruuru", "Bruuru",
    "Cerache", "Cerache", "Cerache", "Cerache Turb", "Cerache Turb", "Cerache Turb",
    "Cerado", "Cerado", "Cerado", "Cerami", "Cerami", "Cerami",
    "Cerani", "Cerani", "Cerani", "Cerani Bruan", "Cerani Bruan", "Cerani Bruan",
    "Cerard", "Cerard", "Cerard", "Ceraro", "Ceraro", "Ceraro",
    "Cerberg", "Cerberg", "Cerberg", "Cerek", "Cerek", "Cerek",
    "Cerek Lonild", "Cerek Lonild", "Cerek Lonild", "Cerelli", "Cerelli", "Cerelli",
    "Cerenko", "Cerenko", "Cerenko", "Cerens", "Cerens", "Cerens",
    "Cerez", "Cerez", "Cerez", "Cerilde", "Cerilde", "Cerilde",
    "Cerini", "Cerini", "Cerini", "Cerini Meren", "Cerini Meren", "Cerini Meren",
    "Cerko", "Cerko", "Cerko", "Cermaur", "Cermaur", "Cermaur",
    "Cerone", "Cerone", "Cerone", "Cerone Lonss", "Cerone Lonss", "Cerone Lonss",
    "Cerone Turan", "Cerone Turan", "Cerone Turan", "Ceroux", "Ceroux", "Ceroux",
    "Cerovic", "Cerovic", "Cerovic", "Cerovic Kale", "Cerovic Kale", "Cerovic Kale",
    "Cerski", "Cerski", "Cerski", "Cersson", "Cersson", "Cersson",
    "Ceruru", "Ceruru", "Ceruru", "Delache", "Delache", "Delache",
    "Delado", "Delado", "Delado", "Delami", "Delami", "Delami",
    "Delani", "Delani", "Delani", "Delani", "Delani", "Delani",
    "Delard", "Delard", "Delard", "Delaro", "Delaro", "Delaro",
    "Delberg", "Delberg", "Delberg", "Delek", "Delek", "Delek",
    "Delelli", "Delelli", "Delelli", "Delenko", "Delenko", "Delenko",
    "Delens", "Delens", "Delens", "Delez", "Delez", "Delez",
    "Delilde", "Delilde", "Delilde", "Delilde Muni", "Delilde Muni", "Delilde Muni",
    "Delini", "Delini", "Delini", "Delko", "Delko", "Delko",
    "Delmaur", "Delmaur", "Delmaur", "Delone", "Delone", "Delone",
    "Deloux", "Deloux", "Deloux", "Delovic", "Delovic", "Delovic",
    "Delski", "Delski", "Delski", "Delsson", "Delsson", "Delsson",
    "Deluru", "Deluru", "Deluru", "Deluru Renez", "Deluru Renez", "Deluru Renez",
    "Dovache", "Dovache", "Dovache", "Dovado", "Dovado", "Dovado",
    "Dovami", "Dovami", "Dovami", "Dovani", "Dovani", "Dovani",
    "Dovani Wenel", "Dovani Wenel", "Dovani Wenel", "Dovard", "Dovard", "Dovard",
    "Dovard Bruan", "Dovard Bruan", "Dovard Bruan", "Dovaro", "Dovaro", "Dovaro",
    "Dovberg", "Dovberg", "Dovberg", "Dovek", "Dovek", "Dovek",
    "Dovelli", "Dovelli", "Dovelli", "Dovelli Alda", "Dovelli Alda", "Dovelli Alda",
    "Dovenko", "Dovenko", "Dovenko", "Dovens", "Dovens", "Dovens",
    "Dovez", "Dovez", "Dovez", "Dovilde", "Dovilde", "Dovilde",
    "Dovilde Brua", "Dovilde Brua", "Dovilde Brua", "Dovini", "Dovini", "Dovini",
    "Dovko", "Dovko", "Dovko", "Dovko Nadado", "Dovko Nadado", "Dovko Nadado",
    "Dovmaur", "Dovmaur", "Dovmaur", "Dovone", "Dovone", "Dovone",
    "Dovone Tanss", "Dovone Tanss", "Dovone Tanss", "Dovoux", "Dovoux", "Dovoux",
    "Dovovic", "Dovovic", "Dovovic", "Dovski", "Dovski", "Dovski",
    "Dovsson", "Dovsson", "Dovsson", "Dovuru", "Dovuru", "Dovuru",
    "Falache", "Falache", "Falache", "Falado", "Falado", "Falado",
    "Falami", "Falami", "Falami", "Falani", "Falani", "Falani",
    "Falard", "Falard", "Falard", "Falaro", "Falaro", "Falaro",
    "Falaro Renac", "Falaro Renac", "Falaro Renac", "Falberg", "Falberg", "Falberg",
    "Falberg Nads", "Falberg Nads", "Falberg Nads", "Falek", "Falek", "Falek",
    "Falelli", "Falelli", "Falelli", "Falenko", "Falenko", "Falenko",
    "Falens", "Falens", "Falens", "Falez", "Falez", "Falez",
    "Falilde", "Falilde", "Falilde", "Falini", "Falini", "Falini",
    "Falko", "Falko", "Falko", "Falmaur", "Falmaur", "Falmaur",
    "Falone", "Falone", "Falone", "Faloux", "Faloux", "Faloux",
    "Falovic", "Falovic", "Falovic", "Falski", "Falski", "Falski",
    "Falsson", "Falsson", "Falsson", "Faluru", "Faluru", "Faluru",
    "Faluru Sabam", "Faluru Sabam", "Faluru Sabam", "Greache", "Greache", "Greache",
    "Greado", "Greado", "Greado", "Greado Roksk", "Greado Roksk", "Greado Roksk",
    "Greami", "Greami", "Greami", "Greani", "Greani", "Greani",
    "Greard", "Greard", "Greard", "Grearo", "Grearo", "Grearo",
    "Grearo Sabou", "Grearo Sabou", "Grearo Sabou", "Greberg", "Greberg", "Greberg",
    "Greek", "Greek", "Greek", "Greelli", "Greelli", "Greelli",
    "Greenko", "Greenko", "Greenko", "Greens", "Greens", "Greens",
    "Greez", "Greez", "Greez", "Greez Munski", "Greez Munski", "Greez Munski",
    "Greilde", "Greilde", "Greilde", "Greini", "Greini", "Greini",
    "Greko", "Greko", "Greko", "Gremaur", "Gremaur", "Gremaur",
    "Greone", "Greone", "Greone", "Greone Munss", "Greone Munss", "Greone Munss",
    "Greoux", "Greoux", "Greoux", "Greoux Halko", "Greoux Halko", "Greoux Halko",
    "Greovic", "Greovic", "Greovic", "Greski", "Greski", "Greski",
    "Gresson", "Gresson", "Gresson", "Greuru", "Greuru", "Greuru",
    "Halache", "Halache", "Halache", "Halado", "Halado", "Halado",
    "Halami", "Halami", "Halami", "Halani", "Halani", "Halani",
    "Halard", "Halard", "Halard", "Halaro", "Halaro", "Halaro",
    "Halberg", "Halberg", "Halberg", "Halek", "Halek", "Halek",
    "Halelli", "Halelli", "Halelli", "Halenko", "Halenko", "Halenko",
    "Halens", "Halens", "Halens", "Halez", "Halez", "Halez",
    "Halez Sevenk", "Halez Sevenk", "Halez Sevenk", "Halilde", "Halilde", "Halilde",
    "Halini", "Halini", "Halini", "Halko", "Halko", "Halko",
    "Halmaur", "Halmaur", "Halmaur", "Halone", "Halone", "Halone",
    "Halone Bokss", "Halone Bokss", "Halone Bokss", "Haloux", "Haloux", "Haloux",
    "Halovic", "Halovic", "Halovic", "Halski", "Halski", "Halski",
    "Halsson", "Halsson", "Halsson", "Haluru", "Haluru", "Haluru",
    "Hovache", "Hovache", "Hovache", "Hovado", "Hovado", "Hovado",
    "Hovami", "Hovami", "Hovami", "Hovani", "Hovani", "Hovani",
    "Hovard", "Hovard", "Hovard", "Hovaro", "Hovaro", "Hovaro",
    "Hovberg", "Hovberg", "Hovberg", "Hovek", "Hovek", "Hovek",
    "Hovelli", "Hovelli", "Hovelli", "Hovenko", "Hovenko", "Hovenko",
    "Hovenko Ceri", "Hovenko Ceri", "Hovenko Ceri", "Hovens", "Hovens", "Hovens",
    "Hovez", "Hovez", "Hovez", "Hovez Pasmau", "Hovez Pasmau", "Hovez Pasmau",
    "Hovilde", "Hovilde", "Hovilde", "Hovini", "Hovini", "Hovini",
    "Hovini Hovsk", "Hovini Hovsk", "Hovini Hovsk", "Hovko", "Hovko", "Hovko",
    "Hovmaur", "Hovmaur", "Hovmaur", "Hovone", "Hovone", "Hovone",
    "Hovoux", "Hovoux", "Hovoux", "Hovovic", "Hovovic", "Hovovic",
    "Hovski", "Hovski", "Hovski", "Hovsson", "Hovsson", "Hovsson",
    "Hovuru", "Hovuru", "Hovuru", "Istache", "Istache", "Istache",
    "Istache Boki", "Istache Boki", "Istache Boki", "Istado", "Istado", "Istado",
    "Istami", "Istami", "Istami", "Istami Pasin", "Istami Pasin", "Istami Pasin",
    "Istani", "Istani", "Istani", "Istard", "Istard", "Istard",
    "Istaro", "Istaro", "Istaro", "Istberg", "Istberg", "Istberg",
    "Istek", "Istek", "Istek", "Istek Hovski", "Istek Hovski", "Istek Hovski",
    "Istelli", "Istelli", "Istelli", "Istenko", "Istenko", "Istenko",
    "Istens", "Istens", "Istens", "Istez", "Istez", "Istez",
    "Istilde", "Istilde", "Istilde", "Istini", "Istini", "Istini",
    "Istko", "Istko", "Istko", "Istmaur", "Istmaur", "Istmaur",
    "Istmaur Ista", "Istmaur Ista", "Istmaur Ista", "Istone", "Istone", "Istone",
    "Istone Pasbe", "Istone Pasbe", "Istone Pasbe", "Istoux", "Istoux", "Istoux",
    "Istovic", "Istovic", "Istovic", "Istski", "Istski", "Istski",
    "Istsson", "Istsson", "Istsson", "Isturu", "Isturu", "Isturu",
    "Jovache", "Jovache", "Jovache", "Jovado", "Jovado", "Jovado",
    "Jovami", "Jovami", "Jovami", "Jovani", "Jovani", "Jovani",
    "Jovard", "Jovard", "Jovard", "Jovard Istbe", "Jovard Istbe", "Jovard Istbe",
    "Jovaro", "Jovaro", "Jovaro", "Jovberg", "Jovberg", "Jovberg",
    "Jovek", "Jovek", "Jovek", "Jovelli", "Jovelli", "Jovelli",
    "Jovelli Paso", "Jovelli Paso", "Jovelli Paso", "Jovenko", "Jovenko", "Jovenko",
    "Jovens", "Jovens", "Jovens", "Jovez", "Jovez", "Jovez",
    "Jovilde", "Jovilde", "Jovilde", "Jovini", "Jovini", "Jovini",
    "Jovko", "Jovko", "Jovko", "Jovmaur", "Jovmaur", "Jovmaur",
    "Jovone", "Jovone", "Jovone", "Jovone Bruek", "Jovone Bruek", "Jovone Bruek",
    "Jovoux", "Jovoux", "Jovoux", "Jovovic", "Jovovic", "Jovovic",
    "Jovski", "Jovski", "Jovski", "Jovsson", "Jovsson", "Jovsson",
    "Jovuru", "Jovuru", "Jovuru", "Kalache", "Kalache", "Kalache",
    "Kalado", "Kalado", "Kalado", "Kalami", "Kalami", "Kalami",
    "Kalani", "Kalani", "Kalani", "Kalard", "Kalard", "Kalard",
    "Kalaro", "Kalaro", "Kalaro", "Kalberg", "Kalberg", "Kalberg",
    "Kalek", "Kalek", "Kalek", "Kalelli", "Kalelli", "Kalelli",
    "Kalenko", "Kalenko", "Kalenko", "Kalens", "Kalens", "Kalens",
    "Kalens Delov", "Kalens Delov", "Kalens Delov", "Kalez", "Kalez", "Kalez",
    "Kalilde", "Kalilde", "Kalilde", "Kalilde Isto", "Kalilde Isto", "Kalilde Isto",
    "Kalini", "Kalini", "Kalini", "Kalko", "Kalko", "Kalko",
    "Kalmaur", "Kalmaur", "Kalmaur", "Kalone", "Kalone", "Kalone",
    "Kaloux", "Kaloux", "Kaloux", "Kalovic", "Kalovic", "Kalovic",
    "Kalovic Muna", "Kalovic Muna", "Kalovic Muna", "Kalski", "Kalski", "Kalski",
    "Kalsson", "Kalsson", "Kalsson", "Kalsson Kose", "Kalsson Kose", "Kalsson Kose",
    "Kaluru", "Kaluru", "Kaluru", "Kosache", "Kosache", "Kosache",
    "Kosado", "Kosado", "Kosado", "Kosami", "Kosami", "Kosami",
    "Kosani", "Kosani", "Kosani", "Kosard", "Kosard", "Kosard",
    "Kosaro", "Kosaro", "Kosaro", "Kosberg", "Kosberg", "Kosberg",
    "Kosek", "Kosek", "Kosek", "Koselli", "Koselli", "Koselli",
    "Koselli Hove", "Koselli Hove", "Koselli Hove", "Kosenko", "Kosenko", "Kosenko",
    "Kosens", "Kosens", "Kosens", "Kosez", "Kosez", "Kosez",
    "Kosez Zorski", "Kosez Zorski", "Kosez Zorski", "Kosilde", "Kosilde", "Kosilde",
    "Kosini", "Kosini", "Kosini", "Kosini Cerin", "Kosini Cerin", "Kosini Cerin",
    "Kosko", "Kosko", "Kosko", "Kosmaur", "Kosmaur", "Kosmaur",
    "Kosone", "Kosone", "Kosone", "Kosone Turil", "Kosone Turil", "Kosone Turil",
    "Kosoux", "Kosoux", "Kosoux", "Kosovic", "Kosovic", "Kosovic",
    "Kosovic", "Kosovic", "Kosovic", "Kosovic Vele", "Kosovic Vele", "Kosovic Vele",
    "Kosski", "Kosski", "Kosski", "Kossson", "Kossson", "Kossson",
    "Kosuru", "Kosuru", "Kosuru", "Lonache", "Lonache", "Lonache",
    "Lonado", "Lonado", "Lonado", "Lonami", "Lonami", "Lonami",
    "Lonani", "Lonani", "Lonani", "Lonard", "Lonard", "Lonard",
    "Lonaro", "Lonaro", "Lonaro", "Lonberg", "Lonberg", "Lonberg",
    "Lonek", "Lonek", "Lonek", "Lonek Velado", "Lonek Velado", "Lonek Velado",
    "Lonelli", "Lonelli", "Lonelli", "Lonenko", "Lonenko", "Lonenko",
    "Lonens", "Lonens", "Lonens", "Lonens Tanil", "Lonens Tanil", "Lonens Tanil",
    "Lonez", "Lonez", "Lonez", "Lonilde", "Lonilde", "Lonilde",
    "Lonini", "Lonini", "Lonini", "Lonko", "Lonko", "Lonko",
    "Lonmaur", "Lonmaur", "Lonmaur", "Lonmaur Zoru", "Lonmaur Zoru", "Lonmaur Zoru",
    "Lonone", "Lonone", "Lonone", "Lonoux", "Lonoux", "Lonoux",
    "Lonovic", "Lonovic", "Lonovic", "Lonski", "Lonski", "Lonski",
    "Lonsson", "Lonsson", "Lonsson", "Lonuru", "Lonuru", "Lonuru",
    "Merache", "Merache", "Merache", "Merado", "Merado", "Merado",
    "Merami", "Merami", "Merami", "Merani", "Merani", "Merani",
    "Merani Bokss", "Merani Bokss", "Merani Bokss", "Merard", "Merard", "Merard",
    "Meraro", "Meraro", "Meraro", "Merberg", "Merberg", "Merberg",
    "Merek", "Merek", "Merek", "Merelli", "Merelli", "Merelli",
    "Merenko", "Merenko", "Merenko", "Merens", "Merens", "Merens",
    "Merez", "Merez", "Merez", "Merilde", "Merilde", "Merilde",
    "Merilde Mere", "Merilde Mere", "Merilde Mere", "Merini", "Merini", "Merini",
    "Merko", "Merko", "Merko", "Mermaur", "Mermaur", "Mermaur",
    "Mermaur Meri", "Mermaur Meri", "Mermaur Meri", "Merone", "Merone", "Merone",
    "Meroux", "Meroux", "Meroux", "Meroux Boken", "Meroux Boken", "Meroux Boken",
    "Merovic", "Merovic", "Merovic", "Merski", "Merski", "Merski",
    "Merski", "Merski", "Merski", "Merski", "Merski", "Merski",
    "Mersson", "Mersson", "Mersson", "Meruru", "Meruru", "Meruru",
    "Munache", "Munache", "Munache", "Munado", "Munado", "Munado",
    "Munami", "Munami", "Munami", "Munani", "Munani", "Munani",
    "Munard", "Munard", "Munard", "Munaro", "Munaro", "Munaro",
    "Munberg", "Munberg", "Munberg", "Munek", "Munek", "Munek",
    "Munelli", "Munelli", "Munelli", "Munenko", "Munenko", "Munenko",
    "Munens", "Munens", "Munens", "Munez", "Munez", "Munez",
    "Munilde", "Munilde", "Munilde", "Munini", "Munini", "Munini",
    "Munko", "Munko", "Munko", "Munmaur", "Munmaur", "Munmaur",
    "Munone", "Munone", "Munone", "Munone Aldin", "Munone Aldin", "Munone Aldin",
    "Munone Kalon", "Munone Kalon", "Munone Kalon", "Munoux", "Munoux", "Munoux",
    "Munovic", "Munovic", "Munovic", "Munski", "Munski", "Munski",
    "Munski Nadac", "Munski Nadac", "Munski Nadac", "Munski Sabon", "Munski Sabon", "Munski Sabon",
    "Munsson", "Munsson", "Munsson", "Munuru", "Munuru", "Munuru",
    "Nadache", "Nadache", "Nadache", "Nadado", "Nadado", "Nadado",
    "Nadami", "Nadami", "Nadami", "Nadani", "Nadani", "Nadani",
    "Nadard", "Nadard", "Nadard", "Nadaro", "Nadaro", "Nadaro",
    "Nadberg", "Nadberg", "Nadberg", "Nadek", "Nadek", "Nadek",
    "Nadelli", "Nadelli", "Nadelli", "Nadenko", "Nadenko", "Nadenko",
    "Nadenko Hova", "Nadenko Hova", "Nadenko Hova", "Nadens", "Nadens", "Nadens",
    "Nadez", "Nadez", "Nadez", "Nadilde", "Nadilde", "Nadilde",
    "Nadini", "Nadini", "Nadini", "Nadko", "Nadko", "Nadko",
    "Nadmaur", "Nadmaur", "Nadmaur", "Nadone", "Nadone", "Nadone",
    "Nadoux", "Nadoux", "Nadoux", "Nadovic", "Nadovic", "Nadovic",
    "Nadski", "Nadski", "Nadski", "Nadsson", "Nadsson", "Nadsson",
    "Naduru", "Naduru", "Naduru", "Naduru Roken", "Naduru Roken", "Naduru Roken",
    "Orlache", "Orlache", "Orlache", "Orlado", "Orlado", "Orlado",
    "Orlami", "Orlami", "Orlami", "Orlani", "Orlani", "Orlani",
    "Orlard", "Orlard", "Orlard", "Orlard Hovac", "Orlard Hovac", "Orlard Hovac",
    "Orlaro", "Orlaro", "Orlaro", "Orlberg", "Orlberg", "Orlberg",
    "Orlberg Pasi", "Orlberg Pasi", "Orlberg Pasi", "Orlek", "Orlek", "Orlek",
    "Orlelli", "Orlelli", "Orlelli", "Orlenko", "Orlenko", "Orlenko",
    "Orlenko Weno", "Orlenko Weno", "Orlenko Weno", "Orlens", "Orlens", "Orlens",
    "Orlez", "Orlez", "Orlez", "Orlilde", "Orlilde", "Orlilde",
    "Orlini", "Orlini", "Orlini", "Orlko", "Orlko", "Orlko",
    "Orlko Renez", "Orlko Renez", "Orlko Renez", "Orlmaur", "Orlmaur", "Orlmaur",
    "Orlone", "Orlone", "Orlone", "Orlone", "Orlone", "Orlone",
    "Orlone", "Orlone", "Orlone", "Orlone", "Orlone", "Orlone",
    "Orloux", "Orloux", "Orloux", "Orlovic", "Orlovic", "Orlovic",
    "Orlovic Sevi", "Orlovic Sevi", "Orlovic Sevi", "Orlski", "Orlski", "Orlski",
    "Orlsson", "Orlsson", "Orlsson", "Orluru", "Orluru", "Orluru",
    "Pasache", "Pasache", "Pasache", "Pasado", "Pasado", "Pasado",
    "Pasami", "Pasami", "Pasami", "Pasani", "Pasani", "Pasani",
    "Pasard", "Pasard", "Pasard", "Pasard Pasac", "Pasard Pasac", "Pasard Pasac",
    "Pasaro", "Pasaro", "Pasaro", "Pasberg", "Pasberg", "Pasberg",
    "Pasek", "Pasek", "Pasek", "Paselli", "Paselli", "Paselli",
    "Pasenko", "Pasenko", "Pasenko", "Pasens", "Pasens", "Pasens",
    "Pasez", "Pasez", "Pasez", "Pasilde", "Pasilde", "Pasilde",
    "Pasilde Lona", "Pasilde Lona", "Pasilde Lona", "Pasini", "Pasini", "Pasini",
    "Pasko", "Pasko", "Pasko", "Pasmaur", "Pasmaur", "Pasmaur",
    "Pasone", "Pasone", "Pasone", "Pasoux", "Pasoux", "Pasoux",
    "Pasovic", "Pasovic", "Pasovic", "Passki", "Passki", "Passki",
    "Passki Hovac", "Passki Hovac", "Passki Hovac", "Passson", "Passson", "Passson",
    "Pasuru", "Pasuru", "Pasuru", "Renache", "Renache", "Renache",
    "Renado", "Renado", "Renado", "Renami", "Renami", "Renami",
    "Renami Cerez", "Renami Cerez", "Renami Cerez", "Renani", "Renani", "Renani",
    "Renard", "Renard", "Renard", "Renaro", "Renaro", "Renaro",
    "Renberg", "Renberg", "Renberg", "Renberg Jova", "Renberg Jova", "Renberg Jova",
    "Renek", "Renek", "Renek", "Renek Haloux", "Renek Haloux", "Renek Haloux",
    "Renelli", "Renelli", "Renelli", "Renelli Fale", "Renelli Fale", "Renelli Fale",
    "Renelli Nadb", "Renelli Nadb", "Renelli Nadb", "Renenko", "Renenko", "Renenko",
    "Renens", "Renens", "Renens", "Renez", "Renez", "Renez",
    "Renez Zorini", "Renez Zorini", "Renez Zorini", "Renilde", "Renilde", "Renilde",
    "Renini", "Renini", "Renini", "Renko", "Renko", "Renko",
    "Renmaur", "Renmaur", "Renmaur", "Renone", "Renone", "Renone",
    "Renoux", "Renoux", "Renoux", "Renovic", "Renovic", "Renovic",
    "Renovic Dovu", "Renovic Dovu", "Renovic Dovu", "Renski", "Renski", "Renski",
    "Rensson", "Rensson", "Rensson", "Renuru", "Renuru", "Renuru",
    "Renuru Wenon", "Renuru Wenon", "Renuru Wenon", "Rokache", "Rokache", "Rokache",
    "Rokache Kals", "Rokache Kals", "Rokache Kals", "Rokado", "Rokado", "Rokado",
    "Rokado Ceren", "Rokado Ceren", "Rokado Ceren", "Rokami", "Rokami", "Rokami",
    "Rokani", "Rokani", "Rokani", "Rokani Grebe", "Rokani Grebe", "Rokani Grebe",
    "Rokani Varin", "Rokani Varin", "Rokani Varin", "Rokard", "Rokard", "Rokard",
    "Rokaro", "Rokaro", "Rokaro", "Rokberg", "Rokberg", "Rokberg",
    "Rokek", "Rokek", "Rokek", "Rokelli", "Rokelli", "Rokelli",
    "Rokelli Fala", "Rokelli Fala", "Rokelli Fala", "Rokenko", "Rokenko", "Rokenko",
    "Rokens", "Rokens", "Rokens", "Rokez", "Rokez", "Rokez",
    "Rokilde", "Rokilde", "Rokilde", "Rokilde Saba", "Rokilde Saba", "Rokilde Saba",
    "Rokini", "Rokini", "Rokini", "Rokko", "Rokko", "Rokko",
    "Rokmaur", "Rokmaur", "Rokmaur", "Rokone", "Rokone", "Rokone",
    "Rokoux", "Rokoux", "Rokoux", "Rokovic", "Rokovic", "Rokovic",
    "Rokski", "Rokski", "Rokski", "Roksson", "Roksson", "Roksson",
    "Rokuru", "Rokuru", "Rokuru", "Sabache", "Sabache", "Sabache",
    "Sabado", "Sabado", "Sabado", "Sabami", "Sabami", "Sabami",
    "Sabami Lonko", "Sabami Lonko", "Sabami Lonko", "Sabani", "Sabani", "Sabani",
    "Sabard", "Sabard", "Sabard", "Sabaro", "Sabaro", "Sabaro",
    "Sabberg", "Sabberg", "Sabberg", "Sabek", "Sabek", "Sabek",
    "Sabelli", "Sabelli", "Sabelli", "Sabenko", "Sabenko", "Sabenko",
    "Sabens", "Sabens", "Sabens", "Sabez", "Sabez", "Sabez",
    "Sabez Kosell", "Sabez Kosell", "Sabez Kosell", "Sabilde", "Sabilde", "Sabilde",
    "Sabini", "Sabini", "Sabini", "Sabini Varad", "Sabini Varad", "Sabini Varad",
    "Sabko", "Sabko", "Sabko", "Sabmaur", "Sabmaur", "Sabmaur",
    "Sabmaur Roka", "Sabmaur Roka", "Sabmaur Roka", "Sabone", "Sabone", "Sabone",
    "Saboux", "Saboux", "Saboux", "Sabovic", "Sabovic", "Sabovic",
    "Sabski", "Sabski", "Sabski", "Sabsson", "Sabsson", "Sabsson",
    "Saburu", "Saburu", "Saburu", "Saburu Joven", "Saburu Joven", "Saburu Joven",
    "Sevache", "Sevache", "Sevache", "Sevado", "Sevado", "Sevado",
    "Sevami", "Sevami", "Sevami", "Sevani", "Sevani", "Sevani",
    "Sevani Kalil", "Sevani Kalil", "Sevani Kalil", "Sevard", "Sevard", "Sevard",
    "Sevaro", "Sevaro", "Sevaro", "Sevberg", "Sevberg", "Sevberg",
    "Sevek", "Sevek", "Sevek", "Sevelli", "Sevelli", "Sevelli",
    "Sevenko", "Sevenko", "Sevenko", "Sevens", "Sevens", "Sevens",
    "Sevez", "Sevez", "Sevez", "Sevilde", "Sevilde", "Sevilde",
    "Sevini", "Sevini", "Sevini", "Sevini Zorad", "Sevini Zorad", "Sevini Zorad",
    "Sevko", "Sevko", "Sevko", "Sevko Bokami", "Sevko Bokami", "Sevko Bokami",
    "Sevmaur", "Sevmaur", "Sevmaur", "Sevmaur Hove", "Sevmaur Hove", "Sevmaur Hove",
    "Sevone", "Sevone", "Sevone", "Sevoux", "Sevoux", "Sevoux",
    "Sevoux Merbe", "Sevoux Merbe", "Sevoux Merbe", "Sevoux Renen", "Sevoux Renen", "Sevoux Renen",
    "Sevovic", "Sevovic", "Sevovic", "Sevski", "Sevski", "Sevski",
    "Sevsson", "Sevsson", "Sevsson", "Sevuru", "Sevuru", "Sevuru",
    "Tanache", "Tanache", "Tanache", "Tanado", "Tanado", "Tanado",
    "Tanami", "Tanami", "Tanami", "Tanani", "Tanani", "Tanani",
    "Tanard", "Tanard", "Tanard", "Tanaro", "Tanaro", "Tanaro",
    "Tanberg", "Tanberg", "Tanberg", "Tanek", "Tanek", "Tanek",
    "Tanelli", "Tanelli", "Tanelli", "Tanelli Roke", "Tanelli Roke", "Tanelli Roke",
    "Tanelli Velo", "Tanelli Velo", "Tanelli Velo", "Tanenko", "Tanenko", "Tanenko",
    "Tanenko Greu", "Tanenko Greu", "Tanenko Greu", "Tanens", "Tanens", "Tanens",
    "Tanez", "Tanez", "Tanez", "Tanilde", "Tanilde", "Tanilde",
    "Tanini", "Tanini", "Tanini", "Tanko", "Tanko", "Tanko",
    "Tanko Ceroux", "Tanko Ceroux", "Tanko Ceroux", "Tanmaur", "Tanmaur", "Tanmaur",
    "Tanone", "Tanone", "Tanone", "Tanoux", "Tanoux", "Tanoux",
    "Tanovic", "Tanovic", "Tanovic", "Tanski", "Tanski", "Tanski",
    "Tansson", "Tansson", "Tansson", "Tanuru", "Tanuru", "Tanuru",
    "Turache", "Turache", "Turache", "Turado", "Turado", "Turado",
    "Turado Greov", "Turado Greov", "Turado Greov", "Turami", "Turami", "Turami",
    "Turani", "Turani", "Turani", "Turard", "Turard", "Turard",
    "Turaro", "Turaro", "Turaro", "Turberg", "Turberg", "Turberg",
    "Turberg Hova", "Turberg Hova", "Turberg Hova", "Turberg Jove", "Turberg Jove", "Turberg Jove",
    "Turek", "Turek", "Turek", "Turelli", "Turelli", "Turelli",
    "Turenko", "Turenko", "Turenko", "Turenko Mero", "Turenko Mero", "Turenko Mero",
    "Turens", "Turens", "Turens", "Turez", "Turez", "Turez",
    "Turilde", "Turilde", "Turilde", "Turilde Sabb", "Turilde Sabb", "Turilde Sabb",
    "Turini", "Turini", "Turini", "Turko", "Turko", "Turko",
    "Turmaur", "Turmaur", "Turmaur", "Turone", "Turone", "Turone",
    "Turoux", "Turoux", "Turoux", "Turoux Jovon", "Turoux Jovon", "Turoux Jovon",
    "Turovic", "Turovic", "Turovic", "Turski", "Turski", "Turski",
    "Turski Varar", "Turski Varar", "Turski Varar", "Tursson", "Tursson", "Tursson",
    "Tururu", "Tururu", "Tururu", "Van Hal", "Van Hal", "Van Hal",
    "Varache", "Varache", "Varache", "Varado", "Varado", "Varado",
    "Varado Sabin", "Varado Sabin", "Varado Sabin", "Varami", "Varami", "Varami",
    "Varani", "Varani", "Varani", "Varard", "Varard", "Varard",
    "Varard Rokou", "Varard Rokou", "Varard Rokou", "Vararo", "Vararo", "Vararo",
    "Varberg", "Varberg", "Varberg", "Varberg Cero", "Varberg Cero", "Varberg Cero",
    "Varberg Nada", "Varberg Nada", "Varberg Nada", "Varek", "Varek", "Varek",
    "Varelli", "Varelli", "Varelli", "Varenko", "Varenko", "Varenko",
    "Varens", "Varens", "Varens", "Varez", "Varez", "Varez",
    "Varilde", "Varilde", "Varilde", "Varini", "Varini", "Varini",
    "Varko", "Varko", "Varko", "Varko", "Varko", "Varko",
    "Varmaur", "Varmaur", "Varmaur", "Varone", "Varone", "Varone",
    "Varoux", "Varoux", "Varoux", "Varovic", "Varovic", "Varovic",
    "Varski", "Varski", "Varski", "Varsson", "Varsson", "Varsson",
    "Varuru", "Varuru", "Varuru", "Velache", "Velache", "Velache",
    "Velado", "Velado", "Velado", "Velami", "Velami", "Velami",
    "Velani", "Velani", "Velani", "Velani Bokek", "Velani Bokek", "Velani Bokek",
    "Velard", "Velard", "Velard", "Velard Merov", "Velard Merov", "Velard Merov",
    "Velaro", "Velaro", "Velaro", "Velberg", "Velberg", "Velberg",
    "Velek", "Velek", "Velek", "Velelli", "Velelli", "Velelli",
    "Velenko", "Velenko", "Velenko", "Velens", "Velens", "Velens",
    "Velez", "Velez", "Velez", "Velez Tanoux", "Velez Tanoux", "Velez Tanoux",
    "Velilde", "Velilde", "Velilde", "Velini", "Velini", "Velini",
    "Velko", "Velko", "Velko", "Velmaur", "Velmaur", "Velmaur",
    "Velone", "Velone", "Velone", "Veloux", "Veloux", "Veloux",
    "Velovic", "Velovic", "Velovic", "Velski", "Velski", "Velski",
    "Velsson", "Velsson", "Velsson", "Veluru", "Veluru", "Veluru",
    "Wenache", "Wenache", "Wenache", "Wenado", "Wenado", "Wenado",
    "Wenado Velac", "Wenado Velac", "Wenado Velac", "Wenami", "Wenami", "Wenami",
    "Wenani", "Wenani", "Wenani", "Wenard", "Wenard", "Wenard",
    "Wenard Hovss", "Wenard Hovss", "Wenard Hovss", "Wenaro", "Wenaro", "Wenaro",
    "Wenaro Bruko", "Wenaro Bruko", "Wenaro Bruko", "Wenberg", "Wenberg", "Wenberg",
    "Wenberg Fale", "Wenberg Fale", "Wenberg Fale", "Wenek", "Wenek", "Wenek",
    "Wenelli", "Wenelli", "Wenelli", "Wenenko", "Wenenko", "Wenenko",
    "Wenens", "Wenens", "Wenens", "Wenez", "Wenez", "Wenez",
    "Wenilde", "Wenilde", "Wenilde", "Wenini", "Wenini", "Wenini",
    "Wenko", "Wenko", "Wenko", "Wenmaur", "Wenmaur", "Wenmaur",
    "Wenone", "Wenone", "Wenone", "Wenoux", "Wenoux", "Wenoux",
    "Wenovic", "Wenovic", "Wenovic", "Wenovic Boke", "Wenovic Boke", "Wenovic Boke",
    "Wenski", "Wenski", "Wenski", "Wensson", "Wensson", "Wensson",
    "Wenuru", "Wenuru", "Wenuru", "Zorache", "Zorache", "Zorache",
    "Zorado", "Zorado", "Zorado", "Zorami", "Zorami", "Zorami",
    "Zorami Bokan", "Zorami Bokan", "Zorami Bokan", "Zorani", "Zorani", "Zorani",
    "Zorard", "Zorard", "Zorard", "Zoraro", "Zoraro", "Zoraro",
    "Zorberg", "Zorberg", "Zorberg", "Zorek", "Zorek", "Zorek",
    "Zorelli", "Zorelli", "Zorelli", "Zorenko", "Zorenko", "Zorenko",
    "Zorens", "Zorens", "Zorens", "Zorez", "Zorez", "Zorez",
    "Zorilde", "Zorilde", "Zorilde", "Zorilde Lono", "Zorilde Lono", "Zorilde Lono",
    "Zorilde Sevi", "Zorilde Sevi", "Zorilde Sevi", "Zorini", "Zorini", "Zorini",
    "Zorko", "Zorko", "Zorko", "Zormaur", "Zormaur", "Zormaur",
    "Zorone", "Zorone", "Zorone", "Zoroux", "Zoroux", "Zoroux",
    "Zorovic", "Zorovic", "Zorovic", "Zorski", "Zorski", "Zorski",
    "Zorsson", "Zorsson", "Zorsson", "Zoruru", "Zoruru", "Zoruru",
};

// Team keys in ascending byte order, five equal rows for each key, with no separate number table.
// The key is the row divided by five, rounded down: "barcelona" fills rows 35 to 39, and any of
// them gives 7, so a search may stop at whichever copy it meets. This holds only while each group
// has exactly five rows; one row too many or too few shifts the result for later groups. Word
// order matters, because "casportfc" is key 21 and "fccasport" is key 62, two different teams. As
// in kcNameList, the longest keys take 11 characters plus the terminating zero.
const char kcTeamNameList[kTeamNameListRows][kNameKeySize] = {
    "ardburgfc", "ardburgfc", "ardburgfc", "ardburgfc", "ardburgfc",  // key 0
    "ardelheimfc", "ardelheimfc", "ardelheimfc", "ardelheimfc", "ardelheimfc",  // key 1
    "ardemium", "ardemium", "ardemium", "ardemium", "ardemium",  // key 2
    "ardmontfc", "ardmontfc", "ardmontfc", "ardmontfc", "ardmontfc",  // key 3
    "ardorora", "ardorora", "ardorora", "ardorora", "ardorora",  // key 4
    "ardovica", "ardovica", "ardovica", "ardovica", "ardovica",  // key 5
    "ardstadfc", "ardstadfc", "ardstadfc", "ardstadfc", "ardstadfc",  // key 6
    "barcelona", "barcelona", "barcelona", "barcelona", "barcelona",  // key 7
    "belarachfc", "belarachfc", "belarachfc", "belarachfc", "belarachfc",  // key 8
    "belheimtown", "belheimtown", "belheimtown", "belheimtown", "belheimtown",  // key 9
    "belovaunion", "belovaunion", "belovaunion", "belovaunion", "belovaunion",  // key 10
    "branadia", "branadia", "branadia", "branadia", "branadia",  // key 11
    "branadorafc", "branadorafc", "branadorafc", "branadorafc", "branadorafc",  // key 12
    "branelburg", "branelburg", "branelburg", "branelburg", "branelburg",  // key 13
    "branheimfc", "branheimfc", "branheimfc", "branheimfc", "branheimfc",  // key 14
    "branoratown", "branoratown", "branoratown", "branoratown", "branoratown",  // key 15
    "branorburg", "branorburg", "branorburg", "branorburg", "branorburg",  // key 16
    "branorgrad", "branorgrad", "branorgrad", "branorgrad", "branorgrad",  // key 17
    "casangradfc", "casangradfc", "casangradfc", "casangradfc", "casangradfc",  // key 18
    "caselorafc", "caselorafc", "caselorafc", "caselorafc", "caselorafc",  // key 19
    "casheimfc", "casheimfc", "casheimfc", "casheimfc", "casheimfc",  // key 20
    "casportfc", "casportfc", "casportfc", "casportfc", "casportfc",  // key 21
    "corachfc", "corachfc", "corachfc", "corachfc", "corachfc",  // key 22
    "coradora", "coradora", "coradora", "coradora", "coradora",  // key 23
    "coranvikfc", "coranvikfc", "coranvikfc", "coranvikfc", "coranvikfc",  // key 24
    "corenburgfc", "corenburgfc", "corenburgfc", "corenburgfc", "corenburgfc",  // key 25
    "corheimfc", "corheimfc", "corheimfc", "corheimfc", "corheimfc",  // key 26
    "corolachfc", "corolachfc", "corolachfc", "corolachfc", "corolachfc",  // key 27
    "corolia", "corolia", "corolia", "corolia", "corolia",  // key 28
    "corportfc", "corportfc", "corportfc", "corportfc", "corportfc",  // key 29
    "corvikfc", "corvikfc", "corvikfc", "corvikfc", "corvikfc",  // key 30
    "draachfc", "draachfc", "draachfc", "draachfc", "draachfc",  // key 31
    "draarachfc", "draarachfc", "draarachfc", "draarachfc", "draarachfc",  // key 32
    "draarportfc", "draarportfc", "draarportfc", "draarportfc", "draarportfc",  // key 33
    "draburgfc", "draburgfc", "draburgfc", "draburgfc", "draburgfc",  // key 34
    "drac", "drac", "drac", "drac", "drac",  // key 35
    "draheimfc", "draheimfc", "draheimfc", "draheimfc", "draheimfc",  // key 36
    "draportfc", "draportfc", "draportfc", "draportfc", "draportfc",  // key 37
    "drazefc", "drazefc", "drazefc", "drazefc", "drazefc",  // key 38
    "dunburgfc", "dunburgfc", "dunburgfc", "dunburgfc", "dunburgfc",  // key 39
    "dungradfc", "dungradfc", "dungradfc", "dungradfc", "dungradfc",  // key 40
    "duninland", "duninland", "duninland", "duninland", "duninland",  // key 41
    "dunovafc", "dunovafc", "dunovafc", "dunovafc", "dunovafc",  // key 42
    "dunportfc", "dunportfc", "dunportfc", "dunportfc", "dunportfc",  // key 43
    "dunstadfc", "dunstadfc", "dunstadfc", "dunstadfc", "dunstadfc",  // key 44
    "dynamolunze", "dynamolunze", "dynamolunze", "dynamolunze", "dynamolunze",  // key 45
    "dynamotavze", "dynamotavze", "dynamotavze", "dynamotavze", "dynamotavze",  // key 46
    "ebadeth", "ebadeth", "ebadeth", "ebadeth", "ebadeth",  // key 47
    "ebelovafc", "ebelovafc", "ebelovafc", "ebelovafc", "ebelovafc",  // key 48
    "ebemzefc", "ebemzefc", "ebemzefc", "ebemzefc", "ebemzefc",  // key 49
    "eboraunited", "eboraunited", "eboraunited", "eboraunited", "eboraunited",  // key 50
    "eboveria", "eboveria", "eboveria", "eboveria", "eboveria",  // key 51
    "ebportfc", "ebportfc", "ebportfc", "ebportfc", "ebportfc",  // key 52
    "ebvikunion", "ebvikunion", "ebvikunion", "ebvikunion", "ebvikunion",  // key 53
    "elvanportfc", "elvanportfc", "elvanportfc", "elvanportfc", "elvanportfc",  // key 54
    "elviningen", "elviningen", "elviningen", "elviningen", "elviningen",  // key 55
    "elviseth", "elviseth", "elviseth", "elviseth", "elviseth",  // key 56
    "elvmontfc", "elvmontfc", "elvmontfc", "elvmontfc", "elvmontfc",  // key 57
    "elvovatown", "elvovatown", "elvovatown", "elvovatown", "elvovatown",  // key 58
    "elvoveth", "elvoveth", "elvoveth", "elvoveth", "elvoveth",  // key 59
    "elvvikfc", "elvvikfc", "elvvikfc", "elvvikfc", "elvvikfc",  // key 60
    "elvzedynamo", "elvzedynamo", "elvzedynamo", "elvzedynamo", "elvzedynamo",  // key 61
    "fccasport", "fccasport", "fccasport", "fccasport", "fccasport",  // key 62
    "fcduningen", "fcduningen", "fcduningen", "fcduningen", "fcduningen",  // key 63
    "fcgalarvik", "fcgalarvik", "fcgalarvik", "fcgalarvik", "fcgalarvik",  // key 64
    "fchavport", "fchavport", "fchavport", "fchavport", "fchavport",  // key 65
    "fcholvale", "fcholvale", "fcholvale", "fcholvale", "fcholvale",  // key 66
    "fcjarholm", "fcjarholm", "fcjarholm", "fcjarholm", "fcjarholm",  // key 67
    "fclorholm", "fclorholm", "fclorholm", "fclorholm", "fclorholm",  // key 68
    "fcluningen", "fcluningen", "fcluningen", "fcluningen", "fcluningen",  // key 69
    "fcmargrad", "fcmargrad", "fcmargrad", "fcmargrad", "fcmargrad",  // key 70
    "fcmirvik", "fcmirvik", "fcmirvik", "fcmirvik", "fcmirvik",  // key 71
    "fcnevheim", "fcnevheim", "fcnevheim", "fcnevheim", "fcnevheim",  // key 72
    "fcnevmont", "fcnevmont", "fcnevmont", "fcnevmont", "fcnevmont",  // key 73
    "fcnorgrad", "fcnorgrad", "fcnorgrad", "fcnorgrad", "fcnorgrad",  // key 74
    "fcnorheim", "fcnorheim", "fcnorheim", "fcnorheim", "fcnorheim",  // key 75
    "fcquorport", "fcquorport", "fcquorport", "fcquorport", "fcquorport",  // key 76
    "fcquorstad", "fcquorstad", "fcquorstad", "fcquorstad", "fcquorstad",  // key 77
    "fcravach", "fcravach", "fcravach", "fcravach", "fcravach",  // key 78
    "fcselheim", "fcselheim", "fcselheim", "fcselheim", "fcselheim",  // key 79
    "fcselvale", "fcselvale", "fcselvale", "fcselvale", "fcselvale",  // key 80
    "fcularport", "fcularport", "fcularport", "fcularport", "fcularport",  // key 81
    "fcwesora", "fcwesora", "fcwesora", "fcwesora", "fcwesora",  // key 82
    "fcwesovora", "fcwesovora", "fcwesovora", "fcwesovora", "fcwesovora",  // key 83
    "fcyarinmont", "fcyarinmont", "fcyarinmont", "fcyarinmont", "fcyarinmont",  // key 84
    "fczelheim", "fczelheim", "fczelheim", "fczelheim", "fczelheim",  // key 85
    "fenaningen", "fenaningen", "fenaningen", "fenaningen", "fenaningen",  // key 86
    "fenemheimfc", "fenemheimfc", "fenemheimfc", "fenemheimfc", "fenemheimfc",  // key 87
    "fenorafc", "fenorafc", "fenorafc", "fenorafc", "fenorafc",  // key 88
    "fenoravia", "fenoravia", "fenoravia", "fenoravia", "fenoravia",  // key 89
    "fenovafc", "fenovafc", "fenovafc", "fenovafc", "fenovafc",  // key 90
    "fenstadfc", "fenstadfc", "fenstadfc", "fenstadfc", "fenstadfc",  // key 91
    "fenureth", "fenureth", "fenureth", "fenureth", "fenureth",  // key 92
    "galanportfc", "galanportfc", "galanportfc", "galanportfc", "galanportfc",  // key 93
    "galarvikfc", "galarvikfc", "galarvikfc", "galarvikfc", "galarvikfc",  // key 94
    "galburgfc", "galburgfc", "galburgfc", "galburgfc", "galburgfc",  // key 95
    "galelmontfc", "galelmontfc", "galelmontfc", "galelmontfc", "galelmontfc",  // key 96
    "galheimtown", "galheimtown", "galheimtown", "galheimtown", "galheimtown",  // key 97
    "galisavia", "galisavia", "galisavia", "galisavia", "galisavia",  // key 98
    "galovatown", "galovatown", "galovatown", "galovatown", "galovatown",  // key 99
    "galurportfc", "galurportfc", "galurportfc", "galurportfc", "galurportfc",  // key 100
    "galurzefc", "galurzefc", "galurzefc", "galurzefc", "galurzefc",  // key 101
    "gravheimfc", "gravheimfc", "gravheimfc", "gravheimfc", "gravheimfc",  // key 102
    "gravmontfc", "gravmontfc", "gravmontfc", "gravmontfc", "gravmontfc",  // key 103
    "gravoravia", "gravoravia", "gravoravia", "gravoravia", "gravoravia",  // key 104
    "gravurica", "gravurica", "gravurica", "gravurica", "gravurica",  // key 105
    "gravvalefc", "gravvalefc", "gravvalefc", "gravvalefc", "gravvalefc",  // key 106
    "gravvikfc", "gravvikfc", "gravvikfc", "gravvikfc", "gravvikfc",  // key 107
    "havadgradfc", "havadgradfc", "havadgradfc", "havadgradfc", "havadgradfc",  // key 108
    "havanorafc", "havanorafc", "havanorafc", "havanorafc", "havanorafc",  // key 109
    "havemland", "havemland", "havemland", "havemland", "havemland",  // key 110
    "havenachfc", "havenachfc", "havenachfc", "havenachfc", "havenachfc",  // key 111
    "havenora", "havenora", "havenora", "havenora", "havenora",  // key 112
    "havheimfc", "havheimfc", "havheimfc", "havheimfc", "havheimfc",  // key 113
    "havportfc", "havportfc", "havportfc", "havportfc", "havportfc",  // key 114
    "holachfc", "holachfc", "holachfc", "holachfc", "holachfc",  // key 115
    "holadmontfc", "holadmontfc", "holadmontfc", "holadmontfc", "holadmontfc",  // key 116
    "holania", "holania", "holania", "holania", "holania",  // key 117
    "holanzefc", "holanzefc", "holanzefc", "holanzefc", "holanzefc",  // key 118
    "holburgfc", "holburgfc", "holburgfc", "holburgfc", "holburgfc",  // key 119
    "holenora", "holenora", "holenora", "holenora", "holenora",  // key 120
    "holingenfc", "holingenfc", "holingenfc", "holingenfc", "holingenfc",  // key 121
    "holisia", "holisia", "holisia", "holisia", "holisia",  // key 122
    "holzefc", "holzefc", "holzefc", "holzefc", "holzefc",  // key 123
    "ishinora", "ishinora", "ishinora", "ishinora", "ishinora",  // key 124
    "ishisavia", "ishisavia", "ishisavia", "ishisavia", "ishisavia",  // key 125
    "ishoronia", "ishoronia", "ishoronia", "ishoronia", "ishoronia",  // key 126
    "ishovastars", "ishovastars", "ishovastars", "ishovastars", "ishovastars",  // key 127
    "ishurmontfc", "ishurmontfc", "ishurmontfc", "ishurmontfc", "ishurmontfc",  // key 128
    "jaranmark", "jaranmark", "jaranmark", "jaranmark", "jaranmark",  // key 129
    "jaranzefc", "jaranzefc", "jaranzefc", "jaranzefc", "jaranzefc",  // key 130
    "jararachfc", "jararachfc", "jararachfc", "jararachfc", "jararachfc",  // key 131
    "jariningen", "jariningen", "jariningen", "jariningen", "jariningen",  // key 132
    "jarolvalefc", "jarolvalefc", "jarolvalefc", "jarolvalefc", "jarolvalefc",  // key 133
    "jarorafc", "jarorafc", "jarorafc", "jarorafc", "jarorafc",  // key 134
    "jarurvalefc", "jarurvalefc", "jarurvalefc", "jarurvalefc", "jarurvalefc",  // key 135
    "jarvikfc", "jarvikfc", "jarvikfc", "jarvikfc", "jarvikfc",  // key 136
    "kavachunion", "kavachunion", "kavachunion", "kavachunion", "kavachunion",  // key 137
    "kavemstadfc", "kavemstadfc", "kavemstadfc", "kavemstadfc", "kavemstadfc",  // key 138
    "kavgradfc", "kavgradfc", "kavgradfc", "kavgradfc", "kavgradfc",  // key 139
    "kavholmfc", "kavholmfc", "kavholmfc", "kavholmfc", "kavholmfc",  // key 140
    "kavinavia", "kavinavia", "kavinavia", "kavinavia", "kavinavia",  // key 141
    "kavinorafc", "kavinorafc", "kavinorafc", "kavinorafc", "kavinorafc",  // key 142
    "kavovastars", "kavovastars", "kavovastars", "kavovastars", "kavovastars",  // key 143
    "kavurstadfc", "kavurstadfc", "kavurstadfc", "kavurstadfc", "kavurstadfc",  // key 144
    "kavzealbion", "kavzealbion", "kavzealbion", "kavzealbion", "kavzealbion",  // key 145
    "kelanburgfc", "kelanburgfc", "kelanburgfc", "kelanburgfc", "kelanburgfc",  // key 146
    "kelemica", "kelemica", "kelemica", "kelemica", "kelemica",  // key 147
    "kelurland", "kelurland", "kelurland", "kelurland", "kelurland",  // key 148
    "kelvikfc", "kelvikfc", "kelvikfc", "kelvikfc", "kelvikfc",  // key 149
    "koremvalefc", "koremvalefc", "koremvalefc", "koremvalefc", "koremvalefc",  // key 150
    "korheimfc", "korheimfc", "korheimfc", "korheimfc", "korheimfc",  // key 151
    "korholmfc", "korholmfc", "korholmfc", "korholmfc", "korholmfc",  // key 152
    "koringenfc", "koringenfc", "koringenfc", "koringenfc", "koringenfc",  // key 153
    "korisorafc", "korisorafc", "korisorafc", "korisorafc", "korisorafc",  // key 154
    "koruronia", "koruronia", "koruronia", "koruronia", "koruronia",  // key 155
    "lisadonia", "lisadonia", "lisadonia", "lisadonia", "lisadonia",  // key 156
    "lisemvalefc", "lisemvalefc", "lisemvalefc", "lisemvalefc", "lisemvalefc",  // key 157
    "lisemzefc", "lisemzefc", "lisemzefc", "lisemzefc", "lisemzefc",  // key 158
    "lisgradfc", "lisgradfc", "lisgradfc", "lisgradfc", "lisgradfc",  // key 159
    "lisheimfc", "lisheimfc", "lisheimfc", "lisheimfc", "lisheimfc",  // key 160
    "lisovafc", "lisovafc", "lisovafc", "lisovafc", "lisovafc",  // key 161
    "lisovastars", "lisovastars", "lisovastars", "lisovastars", "lisovastars",  // key 162
    "lisovland", "lisovland", "lisovland", "lisovland", "lisovland",  // key 163
    "lisportfc", "lisportfc", "lisportfc", "lisportfc", "lisportfc",  // key 164
    "lorachfc", "lorachfc", "lorachfc", "lorachfc", "lorachfc",  // key 165
    "lorelvikfc", "lorelvikfc", "lorelvikfc", "lorelvikfc", "lorelvikfc",  // key 166
    "lorholmfc", "lorholmfc", "lorholmfc", "lorholmfc", "lorholmfc",  // key 167
    "lorisholmfc", "lorisholmfc", "lorisholmfc", "lorisholmfc", "lorisholmfc",  // key 168
    "lorzefc", "lorzefc", "lorzefc", "lorzefc", "lorzefc",  // key 169
    "lunargradfc", "lunargradfc", "lunargradfc", "lunargradfc", "lunargradfc",  // key 170
    "lunarvikfc", "lunarvikfc", "lunarvikfc", "lunarvikfc", "lunarvikfc",  // key 171
    "lunelvalefc", "lunelvalefc", "lunelvalefc", "lunelvalefc", "lunelvalefc",  // key 172
    "lunemorafc", "lunemorafc", "lunemorafc", "lunemorafc", "lunemorafc",  // key 173
    "lungradfc", "lungradfc", "lungradfc", "lungradfc", "lungradfc",  // key 174
    "luninavia", "luninavia", "luninavia", "luninavia", "luninavia",  // key 175
    "luningenfc", "luningenfc", "luningenfc", "luningenfc", "luningenfc",  // key 176
    "luninzefc", "luninzefc", "luninzefc", "luninzefc", "luninzefc",  // key 177
    "lunorstadfc", "lunorstadfc", "lunorstadfc", "lunorstadfc", "lunorstadfc",  // key 178
    "lunstadfc", "lunstadfc", "lunstadfc", "lunstadfc", "lunstadfc",  // key 179
    "lunvikfc", "lunvikfc", "lunvikfc", "lunvikfc", "lunvikfc",  // key 180
    "lunzerovers", "lunzerovers", "lunzerovers", "lunzerovers", "lunzerovers",  // key 181
    "madrid", "madrid", "madrid", "madrid", "madrid",  // key 182
    "maranovafc", "maranovafc", "maranovafc", "maranovafc", "maranovafc",  // key 183
    "marburgfc", "marburgfc", "marburgfc", "marburgfc", "marburgfc",  // key 184
    "maremia", "maremia", "maremia", "maremia", "maremia",  // key 185
    "margradfc", "margradfc", "margradfc", "margradfc", "margradfc",  // key 186
    "marholmfc", "marholmfc", "marholmfc", "marholmfc", "marholmfc",  // key 187
    "maringenfc", "maringenfc", "maringenfc", "maringenfc", "maringenfc",  // key 188
    "marinica", "marinica", "marinica", "marinica", "marinica",  // key 189
    "marisium", "marisium", "marisium", "marisium", "marisium",  // key 190
    "marolium", "marolium", "marolium", "marolium", "marolium",  // key 191
    "maroratown", "maroratown", "maroratown", "maroratown", "maroratown",  // key 192
    "marovium", "marovium", "marovium", "marovium", "marovium",  // key 193
    "marstadfc", "marstadfc", "marstadfc", "marstadfc", "marstadfc",  // key 194
    "maruria", "maruria", "maruria", "maruria", "maruria",  // key 195
    "mirburgtown", "mirburgtown", "mirburgtown", "mirburgtown", "mirburgtown",  // key 196
    "mirheimfc", "mirheimfc", "mirheimfc", "mirheimfc", "mirheimfc",  // key 197
    "mirholmfc", "mirholmfc", "mirholmfc", "mirholmfc", "mirholmfc",  // key 198
    "mirovaunion", "mirovaunion", "mirovaunion", "mirovaunion", "mirovaunion",  // key 199
    "mirovium", "mirovium", "mirovium", "mirovium", "mirovium",  // key 200
    "mirzefc", "mirzefc", "mirzefc", "mirzefc", "mirzefc",  // key 201
    "moranportfc", "moranportfc", "moranportfc", "moranportfc", "moranportfc",  // key 202
    "morholmfc", "morholmfc", "morholmfc", "morholmfc", "morholmfc",  // key 203
    "morisium", "morisium", "morisium", "morisium", "morisium",  // key 204
    "morj", "morj", "morj", "morj", "morj",  // key 205
    "morportfc", "morportfc", "morportfc", "morportfc", "morportfc",  // key 206
    "morstadfc", "morstadfc", "morstadfc", "morstadfc", "morstadfc",  // key 207
    "nevadovafc", "nevadovafc", "nevadovafc", "nevadovafc", "nevadovafc",  // key 208
    "nevaneria", "nevaneria", "nevaneria", "nevaneria", "nevaneria",  // key 209
    "neveneth", "neveneth", "neveneth", "neveneth", "neveneth",  // key 210
    "nevheimfc", "nevheimfc", "nevheimfc", "nevheimfc", "nevheimfc",  // key 211
    "nevholmfc", "nevholmfc", "nevholmfc", "nevholmfc", "nevholmfc",  // key 212
    "nevingenfc", "nevingenfc", "nevingenfc", "nevingenfc", "nevingenfc",  // key 213
    "nevinica", "nevinica", "nevinica", "nevinica", "nevinica",  // key 214
    "nevportfc", "nevportfc", "nevportfc", "nevportfc", "nevportfc",  // key 215
    "nevureria", "nevureria", "nevureria", "nevureria", "nevureria",  // key 216
    "nevvalefc", "nevvalefc", "nevvalefc", "nevvalefc", "nevvalefc",  // key 217
    "noraneth", "noraneth", "noraneth", "noraneth", "noraneth",  // key 218
    "noreleth", "noreleth", "noreleth", "noreleth", "noreleth",  // key 219
    "noremburgfc", "noremburgfc", "noremburgfc", "noremburgfc", "noremburgfc",  // key 220
    "norenachfc", "norenachfc", "norenachfc", "norenachfc", "norenachfc",  // key 221
    "norenovafc", "norenovafc", "norenovafc", "norenovafc", "norenovafc",  // key 222
    "norgradfc", "norgradfc", "norgradfc", "norgradfc", "norgradfc",  // key 223
    "norheimfc", "norheimfc", "norheimfc", "norheimfc", "norheimfc",  // key 224
    "norholmfc", "norholmfc", "norholmfc", "norholmfc", "norholmfc",  // key 225
    "norisholmfc", "norisholmfc", "norisholmfc", "norisholmfc", "norisholmfc",  // key 226
    "norisora", "norisora", "norisora", "norisora", "norisora",  // key 227
    "nororeria", "nororeria", "nororeria", "nororeria", "nororeria",  // key 228
    "norovatown", "norovatown", "norovatown", "norovatown", "norovatown",  // key 229
    "norovmark", "norovmark", "norovmark", "norovmark", "norovmark",  // key 230
    "obadica", "obadica", "obadica", "obadica", "obadica",  // key 231
    "obaria", "obaria", "obaria", "obaria", "obaria",  // key 232
    "obemorafc", "obemorafc", "obemorafc", "obemorafc", "obemorafc",  // key 233
    "obholmfc", "obholmfc", "obholmfc", "obholmfc", "obholmfc",  // key 234
    "obingenfc", "obingenfc", "obingenfc", "obingenfc", "obingenfc",  // key 235
    "obisheimfc", "obisheimfc", "obisheimfc", "obisheimfc", "obisheimfc",  // key 236
    "obisia", "obisia", "obisia", "obisia", "obisia",  // key 237
    "obisovafc", "obisovafc", "obisovafc", "obisovafc", "obisovafc",  // key 238
    "obmonttown", "obmonttown", "obmonttown", "obmonttown", "obmonttown",  // key 239
    "orvachunion", "orvachunion", "orvachunion", "orvachunion", "orvachunion",  // key 240
    "orvenonia", "orvenonia", "orvenonia", "orvenonia", "orvenonia",  // key 241
    "orvolgradfc", "orvolgradfc", "orvolgradfc", "orvolgradfc", "orvolgradfc",  // key 242
    "orvorafc", "orvorafc", "orvorafc", "orvorafc", "orvorafc",  // key 243
    "orvorgradfc", "orvorgradfc", "orvorgradfc", "orvorgradfc", "orvorgradfc",  // key 244
    "orvormontfc", "orvormontfc", "orvormontfc", "orvormontfc", "orvormontfc",  // key 245
    "orvovholmfc", "orvovholmfc", "orvovholmfc", "orvovholmfc", "orvovholmfc",  // key 246
    "osteleria", "osteleria", "osteleria", "osteleria", "osteleria",  // key 247
    "ostholmfc", "ostholmfc", "ostholmfc", "ostholmfc", "ostholmfc",  // key 248
    "ostinium", "ostinium", "ostinium", "ostinium", "ostinium",  // key 249
    "ostinorafc", "ostinorafc", "ostinorafc", "ostinorafc", "ostinorafc",  // key 250
    "ostmontfc", "ostmontfc", "ostmontfc", "ostmontfc", "ostmontfc",  // key 251
    "ostorland", "ostorland", "ostorland", "ostorland", "ostorland",  // key 252
    "oststadfc", "oststadfc", "oststadfc", "oststadfc", "oststadfc",  // key 253
    "peladburgfc", "peladburgfc", "peladburgfc", "peladburgfc", "peladburgfc",  // key 254
    "pelangradfc", "pelangradfc", "pelangradfc", "pelangradfc", "pelangradfc",  // key 255
    "pelareth", "pelareth", "pelareth", "pelareth", "pelareth",  // key 256
    "peleningen", "peleningen", "peleningen", "peleningen", "peleningen",  // key 257
    "pelmontfc", "pelmontfc", "pelmontfc", "pelmontfc", "pelmontfc",  // key 258
    "pelvalefc", "pelvalefc", "pelvalefc", "pelvalefc", "pelvalefc",  // key 259
    "pranarport", "pranarport", "pranarport", "pranarport", "pranarport",  // key 260
    "pranelport", "pranelport", "pranelport", "pranelport", "pranelport",  // key 261
    "pranineria", "pranineria", "pranineria", "pranineria", "pranineria",  // key 262
    "pranmontfc", "pranmontfc", "pranmontfc", "pranmontfc", "pranmontfc",  // key 263
    "pranovmont", "pranovmont", "pranovmont", "pranovmont", "pranovmont",  // key 264
    "pranurport", "pranurport", "pranurport", "pranurport", "pranurport",  // key 265
    "quorachfc", "quorachfc", "quorachfc", "quorachfc", "quorachfc",  // key 266
    "quoradeth", "quoradeth", "quoradeth", "quoradeth", "quoradeth",  // key 267
    "quoremvikfc", "quoremvikfc", "quoremvikfc", "quoremvikfc", "quoremvikfc",  // key 268
    "quorgradfc", "quorgradfc", "quorgradfc", "quorgradfc", "quorgradfc",  // key 269
    "quorheimfc", "quorheimfc", "quorheimfc", "quorheimfc", "quorheimfc",  // key 270
    "quoringenfc", "quoringenfc", "quoringenfc", "quoringenfc", "quoringenfc",  // key 271
    "quorovland", "quorovland", "quorovland", "quorovland", "quorovland",  // key 272
    "quorportfc", "quorportfc", "quorportfc", "quorportfc", "quorportfc",  // key 273
    "quorstadfc", "quorstadfc", "quorstadfc", "quorstadfc", "quorstadfc",  // key 274
    "ravachfc", "ravachfc", "ravachfc", "ravachfc", "ravachfc",  // key 275
    "ravadica", "ravadica", "ravadica", "ravadica", "ravadica",  // key 276
    "ravadvikfc", "ravadvikfc", "ravadvikfc", "ravadvikfc", "ravadvikfc",  // key 277
    "ravadzefc", "ravadzefc", "ravadzefc", "ravadzefc", "ravadzefc",  // key 278
    "ravanburgfc", "ravanburgfc", "ravanburgfc", "ravanburgfc", "ravanburgfc",  // key 279
    "ravanorafc", "ravanorafc", "ravanorafc", "ravanorafc", "ravanorafc",  // key 280
    "ravarholmfc", "ravarholmfc", "ravarholmfc", "ravarholmfc", "ravarholmfc",  // key 281
    "ravburgfc", "ravburgfc", "ravburgfc", "ravburgfc", "ravburgfc",  // key 282
    "raviseth", "raviseth", "raviseth", "raviseth", "raviseth",  // key 283
    "ravisheimfc", "ravisheimfc", "ravisheimfc", "ravisheimfc", "ravisheimfc",  // key 284
    "ravurheimfc", "ravurheimfc", "ravurheimfc", "ravurheimfc", "ravurheimfc",  // key 285
    "ravurmontfc", "ravurmontfc", "ravurmontfc", "ravurmontfc", "ravurmontfc",  // key 286
    "seladburgfc", "seladburgfc", "seladburgfc", "seladburgfc", "seladburgfc",  // key 287
    "selgradfc", "selgradfc", "selgradfc", "selgradfc", "selgradfc",  // key 288
    "selheimfc", "selheimfc", "selheimfc", "selheimfc", "selheimfc",  // key 289
    "selingenfc", "selingenfc", "selingenfc", "selingenfc", "selingenfc",  // key 290
    "selisheimfc", "selisheimfc", "selisheimfc", "selisheimfc", "selisheimfc",  // key 291
    "selormark", "selormark", "selormark", "selormark", "selormark",  // key 292
    "selovafc", "selovafc", "selovafc", "selovafc", "selovafc",  // key 293
    "selurvalefc", "selurvalefc", "selurvalefc", "selurvalefc", "selurvalefc",  // key 294
    "selvikfc", "selvikfc", "selvikfc", "selvikfc", "selvikfc",  // key 295
    "tavarburgfc", "tavarburgfc", "tavarburgfc", "tavarburgfc", "tavarburgfc",  // key 296
    "tavarium", "tavarium", "tavarium", "tavarium", "tavarium",  // key 297
    "tavarora", "tavarora", "tavarora", "tavarora", "tavarora",  // key 298
    "tavelonia", "tavelonia", "tavelonia", "tavelonia", "tavelonia",  // key 299
    "tavgradfc", "tavgradfc", "tavgradfc", "tavgradfc", "tavgradfc",  // key 300
    "tavholmfc", "tavholmfc", "tavholmfc", "tavholmfc", "tavholmfc",  // key 301
    "tavinburgfc", "tavinburgfc", "tavinburgfc", "tavinburgfc", "tavinburgfc",  // key 302
    "tavmonttown", "tavmonttown", "tavmonttown", "tavmonttown", "tavmonttown",  // key 303
    "tavorica", "tavorica", "tavorica", "tavorica", "tavorica",  // key 304
    "tavovafc", "tavovafc", "tavovafc", "tavovafc", "tavovafc",  // key 305
    "tavvalefc", "tavvalefc", "tavvalefc", "tavvalefc", "tavvalefc",  // key 306
    "tavvikfc", "tavvikfc", "tavvikfc", "tavvikfc", "tavvikfc",  // key 307
    "tavzeunion", "tavzeunion", "tavzeunion", "tavzeunion", "tavzeunion",  // key 308
    "torelholmfc", "torelholmfc", "torelholmfc", "torelholmfc", "torelholmfc",  // key 309
    "torgradfc", "torgradfc", "torgradfc", "torgradfc", "torgradfc",  // key 310
    "torholmfc", "torholmfc", "torholmfc", "torholmfc", "torholmfc",  // key 311
    "torinmark", "torinmark", "torinmark", "torinmark", "torinmark",  // key 312
    "torovachfc", "torovachfc", "torovachfc", "torovachfc", "torovachfc",  // key 313
    "torovium", "torovium", "torovium", "torovium", "torovium",  // key 314
    "torovorafc", "torovorafc", "torovorafc", "torovorafc", "torovorafc",  // key 315
    "torovzetown", "torovzetown", "torovzetown", "torovzetown", "torovzetown",  // key 316
    "torvalefc", "torvalefc", "torvalefc", "torvalefc", "torvalefc",  // key 317
    "torvikfc", "torvikfc", "torvikfc", "torvikfc", "torvikfc",  // key 318
    "ulachfc", "ulachfc", "ulachfc", "ulachfc", "ulachfc",  // key 319
    "ulanora", "ulanora", "ulanora", "ulanora", "ulanora",  // key 320
    "ulenholmfc", "ulenholmfc", "ulenholmfc", "ulenholmfc", "ulenholmfc",  // key 321
    "ulmontunion", "ulmontunion", "ulmontunion", "ulmontunion", "ulmontunion",  // key 322
    "ulzeunion", "ulzeunion", "ulzeunion", "ulzeunion", "ulzeunion",  // key 323
    "unioncasora", "unioncasora", "unioncasora", "unioncasora", "unioncasora",  // key 324
    "unionselora", "unionselora", "unionselora", "unionselora", "unionselora",  // key 325
    "unionvalova", "unionvalova", "unionvalova", "unionvalova", "unionvalova",  // key 326
    "valadstadfc", "valadstadfc", "valadstadfc", "valadstadfc", "valadstadfc",  // key 327
    "valanvalefc", "valanvalefc", "valanvalefc", "valanvalefc", "valanvalefc",  // key 328
    "valarvalefc", "valarvalefc", "valarvalefc", "valarvalefc", "valarvalefc",  // key 329
    "valenzefc", "valenzefc", "valenzefc", "valenzefc", "valenzefc",  // key 330
    "venachtown", "venachtown", "venachtown", "venachtown", "venachtown",  // key 331
    "venenheimfc", "venenheimfc", "venenheimfc", "venenheimfc", "venenheimfc",  // key 332
    "venenonia", "venenonia", "venenonia", "venenonia", "venenonia",  // key 333
    "veningenfc", "veningenfc", "veningenfc", "veningenfc", "veningenfc",  // key 334
    "veninholmfc", "veninholmfc", "veninholmfc", "veninholmfc", "veninholmfc",  // key 335
    "venisgradfc", "venisgradfc", "venisgradfc", "venisgradfc", "venisgradfc",  // key 336
    "venormontfc", "venormontfc", "venormontfc", "venormontfc", "venormontfc",  // key 337
    "venovastars", "venovastars", "venovastars", "venovastars", "venovastars",  // key 338
    "venportfc", "venportfc", "venportfc", "venportfc", "venportfc",  // key 339
    "wesachfc", "wesachfc", "wesachfc", "wesachfc", "wesachfc",  // key 340
    "wesgradfc", "wesgradfc", "wesgradfc", "wesgradfc", "wesgradfc",  // key 341
    "wesolholmfc", "wesolholmfc", "wesolholmfc", "wesolholmfc", "wesolholmfc",  // key 342
    "wesolingen", "wesolingen", "wesolingen", "wesolingen", "wesolingen",  // key 343
    "wesorafc", "wesorafc", "wesorafc", "wesorafc", "wesorafc",  // key 344
    "wesorportfc", "wesorportfc", "wesorportfc", "wesorportfc", "wesorportfc",  // key 345
    "wesvikfc", "wesvikfc", "wesvikfc", "wesvikfc", "wesvikfc",  // key 346
    "weszeunited", "weszeunited", "weszeunited", "weszeunited", "weszeunited",  // key 347
    "yarachfc", "yarachfc", "yarachfc", "yarachfc", "yarachfc",  // key 348
    "yaradonia", "yaradonia", "yaradonia", "yaradonia", "yaradonia",  // key 349
    "yarheimfc", "yarheimfc", "yarheimfc", "yarheimfc", "yarheimfc",  // key 350
    "yarmontfc", "yarmontfc", "yarmontfc", "yarmontfc", "yarmontfc",  // key 351
    "yarvalefc", "yarvalefc", "yarvalefc", "yarvalefc", "yarvalefc",  // key 352
    "yarzefc", "yarzefc", "yarzefc", "yarzefc", "yarzefc",  // key 353
    "zanadgradfc", "zanadgradfc", "zanadgradfc", "zanadgradfc", "zanadgradfc",  // key 354
    "zanarburgfc", "zanarburgfc", "zanarburgfc", "zanarburgfc", "zanarburgfc",  // key 355
    "zanburgfc", "zanburgfc", "zanburgfc", "zanburgfc", "zanburgfc",  // key 356
    "zaningenfc", "zaningenfc", "zaningenfc", "zaningenfc", "zaningenfc",  // key 357
    "zanportfc", "zanportfc", "zanportfc", "zanportfc", "zanportfc",  // key 358
    "zanurland", "zanurland", "zanurland", "zanurland", "zanurland",  // key 359
    "zelemica", "zelemica", "zelemica", "zelemica", "zelemica",  // key 360
    "zelheimfc", "zelheimfc", "zelheimfc", "zelheimfc", "zelheimfc",  // key 361
    "zelinburgfc", "zelinburgfc", "zelinburgfc", "zelinburgfc", "zelinburgfc",  // key 362
    "zelovheimfc", "zelovheimfc", "zelovheimfc", "zelovheimfc", "zelovheimfc",  // key 363
    "zelportfc", "zelportfc", "zelportfc", "zelportfc", "zelportfc",  // key 364
    "zelvalefc", "zelvalefc", "zelvalefc", "zelvalefc", "zelvalefc",  // key 365
};

// One entry for each team key, 0 to 365, where kcTeamNameList has five rows, so the subscript is
// the row divided by five and never the row itself. Row 312 reads "fccasport"; 312 / 5 is 62, and
// element 62 is "FC Casport". Using 312 directly would give "Torinmark", and rows from 366 up
// would read past the end. A new team goes in at its sorted place in both tables, which raises the
// key of each team after it, so stored keys do not survive such a change. Too few entries for
// kTeamKeyCount would compile and leave null pointers at the end.
const char* const kcTeamSpeech[kTeamKeyCount] = {
    "Ardburg FC", "Ardelheim FC", "Ardemium", "Ardmont FC",
    "Ardorora", "Ardovica", "Ardstad FC", "Barcelona",
    "Belarach FC", "Belheim Town", "Belova Union", "Branadia",
    "Branadora FC", "Branelburg", "Branheim FC", "Branora Town",
    "Branorburg", "Branorgrad", "Casangrad FC", "Caselora FC",
    "Casheim FC", "Casport FC", "Corach FC", "Coradora",
    "Coranvik FC", "Corenburg FC", "Corheim FC", "Corolach FC",
    "Corolia", "Corport FC", "Corvik FC", "Draach FC",
    "Draarach FC", "Draarport FC", "Draburg FC", "",
    "Draheim FC", "Draport FC", "Draze FC", "Dunburg FC",
    "Dungrad FC", "Duninland", "Dunova FC", "Dunport FC",
    "Dunstad FC", "Dynamo Lunze", "Dynamo Tavze", "Ebadeth",
    "Ebelova FC", "Ebemze FC", "Ebora United", "Eboveria",
    "Ebport FC", "Ebvik Union", "Elvanport FC", "Elviningen",
    "Elviseth", "Elvmont FC", "Elvova Town", "Elvoveth",
    "Elvvik FC", "Elvze Dynamo", "FC Casport", "FC Duningen",
    "FC Galarvik", "FC Havport", "FC Holvale", "FC Jarholm",
    "FC Lorholm", "FC Luningen", "FC Margrad", "FC Mirvik",
    "FC Nevheim", "FC Nevmont", "FC Norgrad", "FC Norheim",
    "FC Quorport", "FC Quorstad", "FC Ravach", "FC Selheim",
    "FC Selvale", "FC Ularport", "FC Wesora", "FC Wesovora",
    "FC Yarinmont", "FC Zelheim", "Fenaningen", "Fenemheim FC",
    "Fenora FC", "Fenoravia", "Fenova FC", "Fenstad FC",
    "Fenureth", "Galanport FC", "Galarvik FC", "Galburg FC",
    "Galelmont FC", "Galheim Town", "Galisavia", "Galova Town",
    "Galurport FC", "Galurze FC", "Gravheim FC", "Gravmont FC",
    "Gravoravia", "Gravurica", "Gravvale FC", "Gravvik FC",
    "Havadgrad FC", "Havanora FC", "Havemland", "Havenach FC",
    "Havenora", "Havheim FC", "Havport FC", "Holach FC",
    "Holadmont FC", "Holania", "Holanze FC", "Holburg FC",
    "Holenora", "Holingen FC", "Holisia", "Holze FC",
    "Ishinora", "Ishisavia", "Ishoronia", "Ishova Stars",
    "Ishurmont FC", "Jaranmark", "Jaranze FC", "Jararach FC",
    "Jariningen", "Jarolvale FC", "Jarora FC", "Jarurvale FC",
    "Jarvik FC", "Kavach Union", "Kavemstad FC", "Kavgrad FC",
    "Kavholm FC", "Kavinavia", "Kavinora FC", "Kavova Stars",
    "Kavurstad FC", "Kavze Albion", "Kelanburg FC", "Kelemica",
    "Kelurland", "Kelvik FC", "Koremvale FC", "Korheim FC",
    "Korholm FC", "Koringen FC", "Korisora FC", "Koruronia",
    "Lisadonia", "Lisemvale FC", "Lisemze FC", "Lisgrad FC",
    "Lisheim FC", "Lisova FC", "Lisova Stars", "Lisovland",
    "Lisport FC", "Lorach FC", "Lorelvik FC", "Lorholm FC",
    "Lorisholm FC", "Lorze FC", "Lunargrad FC", "Lunarvik FC",
    "Lunelvale FC", "Lunemora FC", "Lungrad FC", "Luninavia",
    "Luningen FC", "Luninze FC", "Lunorstad FC", "Lunstad FC",
    "Lunvik FC", "Lunze Rovers", "Madrid", "Maranova FC",
    "Marburg FC", "Maremia", "Margrad FC", "Marholm FC",
    "Maringen FC", "Marinica", "Marisium", "Marolium",
    "Marora Town", "Marovium", "Marstad FC", "Maruria",
    "Mirburg Town", "Mirheim FC", "Mirholm FC", "Mirova Union",
    "Mirovium", "Mirze FC", "Moranport FC", "Morholm FC",
    "Morisium", "", "Morport FC", "Morstad FC",
    "Nevadova FC", "Nevaneria", "Neveneth", "Nevheim FC",
    "Nevholm FC", "Nevingen FC", "Nevinica", "Nevport FC",
    "Nevureria", "Nevvale FC", "Noraneth", "Noreleth",
    "Noremburg FC", "Norenach FC", "Norenova FC", "Norgrad FC",
    "Norheim FC", "Norholm FC", "Norisholm FC", "Norisora",
    "Nororeria", "Norova Town", "Norovmark", "Obadica",
    "Obaria", "Obemora FC", "Obholm FC", "Obingen FC",
    "Obisheim FC", "Obisia", "Obisova FC", "Obmont Town",
    "Orvach Union", "Orvenonia", "Orvolgrad FC", "Orvora FC",
    "Orvorgrad FC", "Orvormont FC", "Orvovholm FC", "Osteleria",
    "Ostholm FC", "Ostinium", "Ostinora FC", "Ostmont FC",
    "Ostorland", "Oststad FC", "Peladburg FC", "Pelangrad FC",
    "Pelareth", "Peleningen", "Pelmont FC", "Pelvale FC",
    "Pranarport", "Pranelport", "Pranineria", "Pranmont FC",
    "Pranovmont", "Pranurport", "Quorach FC", "Quoradeth",
    "Quoremvik FC", "Quorgrad FC", "Quorheim FC", "Quoringen FC",
    "Quorovland", "Quorport FC", "Quorstad FC", "Ravach FC",
    "Ravadica", "Ravadvik FC", "Ravadze FC", "Ravanburg FC",
    "Ravanora FC", "Ravarholm FC", "Ravburg FC", "Raviseth",
    "Ravisheim FC", "Ravurheim FC", "Ravurmont FC", "Seladburg FC",
    "Selgrad FC", "Selheim FC", "Selingen FC", "Selisheim FC",
    "Selormark", "Selova FC", "Selurvale FC", "Selvik FC",
    "Tavarburg FC", "Tavarium", "Tavarora", "Tavelonia",
    "Tavgrad FC", "Tavholm FC", "Tavinburg FC", "Tavmont Town",
    "Tavorica", "Tavova FC", "Tavvale FC", "Tavvik FC",
    "Tavze Union", "Torelholm FC", "Torgrad FC", "Torholm FC",
    "Torinmark", "Torovach FC", "Torovium", "Torovora FC",
    "Torovze Town", "Torvale FC", "Torvik FC", "Ulach FC",
    "Ulanora", "Ulenholm FC", "Ulmont Union", "Ulze Union",
    "Union Casora", "Union Selora", "Union Valova", "Valadstad FC",
    "Valanvale FC", "Valarvale FC", "Valenze FC", "Venach Town",
    "Venenheim FC", "Venenonia", "Veningen FC", "Veninholm FC",
    "Venisgrad FC", "Venormont FC", "Venova Stars", "Venport FC",
    "Wesach FC", "Wesgrad FC", "Wesolholm FC", "Wesolingen",
    "Wesora FC", "Wesorport FC", "Wesvik FC", "Wesze United",
    "Yarach FC", "Yaradonia", "Yarheim FC", "Yarmont FC",
    "Yarvale FC", "Yarze FC", "Zanadgrad FC", "Zanarburg FC",
    "Zanburg FC", "Zaningen FC", "Zanport FC", "Zanurland",
    "Zelemica", "Zelheim FC", "Zelinburg FC", "Zelovheim FC",
    "Zelport FC", "Zelvale FC",
};
