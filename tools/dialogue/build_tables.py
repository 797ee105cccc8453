#!/usr/bin/env python3
"""Writes the five dialogue tables under assets/Data/ from the lines in this file.

Lines are written here with names instead of say ids, so a line can be moved, added or
reworded without counting rows by hand:

  PLAYER   name -> (text, like value, three answer names): a line the player can pick; the
           person answers with one of the three, at random.
  ANSWERS  name -> (text, three player line names): a line the person answers with; the
           picker then offers two of the three follow-ups.
  GREETINGS      the player lines that can open an interview.
  JOBS           what a person names when asked for their job.

The say table holds the player lines first (in the order of PLAYER), then the answer lines.
The answer table has a row for every player line; the question table a row for every say
row, where the rows at player lines are unused and offer three fresh-topic lines. Every
"index" column holds the row's position, which is the say id.

Texts must not hold commas, tabs or double quotes (the reader would split or drop them) and
must fit a speech bubble. The script refuses to write tables that break a rule, and prints how
a careless and an attentive player fare. Run it from anywhere:

  python3 tools/dialogue/build_tables.py            # writes assets/Data/*.csv
  python3 tools/dialogue/build_tables.py --check    # only checks and prints the figures

Then `talkisle check-data` checks the written tables with the game's own reader.
"""

import argparse
import os
import random
import sys

GREETINGS = [
    "G_LOVELY", "G_MINUTE", "G_NEW", "G_AHOY", "G_OI", "G_HAT", "G_FAMOUS",
    "G_LOCAL", "G_LIVE", "G_GULLS", "G_BOTHER", "G_YO", "G_KNOW", "G_HOT",
]

PLAYER = {
    # Greetings.
    "G_LOVELY": ("Hi there! Lovely day on the island!", 2,
                 ("A_HELLO_SUNNY", "A_WELCOME", "A_HELLO_BREEZE")),
    "G_MINUTE": ("Hello! Got a minute for a chat?", 1,
                 ("A_SURE_CHAT", "A_NO_BOTHER", "A_SURE_NAP")),
    "G_NEW": ("Good morning! I'm new around here.", 1,
              ("A_WELCOME", "A_NEW_TIP", "A_NEW_FERRY")),
    "G_AHOY": ("Ahoy! Nice to meet you!", 1,
               ("A_AHOY_PIRATE", "A_HELLO_SUNNY", "A_AHOY_ARR")),
    "G_OI": ("Hey you. Yes you. Come here.", -3,
             ("A_RUDE_NAME", "A_RUDE_MANNERS", "A_RUDE_WOW")),
    "G_HAT": ("Hi! I really like your hat!", 2,
              ("A_HAT_GRANDMA", "A_HAT_GULL", "A_AW_THANKS")),
    "G_FAMOUS": ("Excuse me. Are you famous?", 1,
                 ("A_FAMOUS_GULLS", "A_FAMOUS_SANDCASTLE", "A_FAMOUS_NO")),
    "G_LOCAL": ("Oh. Another local. Hi I guess.", -3,
                ("A_RUDE_WOW", "A_RUDE_MANNERS", "A_RUDE_PRETEND")),
    "G_LIVE": ("Howdy! Do you live on this island?", 1,
               ("A_LIVE_BORN", "A_LIVE_HOLIDAY", "A_LIVE_CATS")),
    "G_GULLS": ("Psst! Wanna talk about seagulls?", 1,
                ("A_GULL_SANDWICH", "A_GULL_BOSS", "A_GULL_STEVE")),
    "G_BOTHER": ("Hello! Sorry to bother you.", 0,
                 ("A_NO_BOTHER", "A_SURE_CHAT", "A_SURE_NAP")),
    "G_YO": ("Yo! What's up?", 0,
             ("A_YO_SKY", "A_HELLO_BREEZE", "A_YO_ICECREAM")),
    "G_KNOW": ("Hi! You look like you know things.", 1,
               ("A_KNOW_ICECREAM", "A_KNOW_SECRET", "A_FAMOUS_NO")),
    "G_HOT": ("Ugh. It's way too hot. Hi.", -2,
              ("A_HOT_SEA", "A_HOT_GRUMPY", "A_HOT_ICECREAM")),

    # Sun and sea.
    "P_SWIM": ("I love swimming in the sea!", 1,
               ("A_SWIM_CRABS", "A_SWIM_WARM", "A_SWIM_FLOAT")),
    "P_SWIM_NO": ("Swim? No way. Fish live in there.", -1,
                  ("A_FISH_NICE", "A_SWIM_SCAREDY", "A_HMM")),
    "P_SUNBURN": ("You look a bit sunburnt.", -2,
                  ("A_TOMATO", "A_RUDE_PRETEND", "A_RUDE_WOW")),
    "P_SUNNY": ("Is it always this sunny here?", 1,
                ("A_SUNNY_TUESDAY", "A_SWIM_WARM", "A_SUNNY_BREEZE")),
    "P_TUESDAY": ("Why does it only rain on Tuesdays?", 1,
                  ("A_TUESDAY_CLOUD", "A_TUESDAY_RULE", "A_TUESDAY_DUNNO")),
    "P_WEATHER_BORING": ("Weather talk is so boring.", -3,
                         ("A_BORING_YOU", "A_RUDE_WOW", "A_RUDE_PRETEND")),
    "P_SHADE": ("Yes please! Thank you!", 2,
                ("A_SHADE_TREE", "A_SHADE_LEMONADE", "A_FUN_YOU")),
    "P_THANKS_KIND": ("That's so kind! Thank you!", 3,
                      ("A_AW_THANKS", "A_ANYTIME", "A_FUN_YOU")),
    "P_LEMON_SOUR": ("Ew. Lemonade is too sour.", -3,
                     ("A_NOT_NICE", "A_RUDE_WOW", "A_HMM")),
    "P_BOSSY": ("Don't tell me what to do.", -3,
                ("A_RUDE_WOW", "A_RUDE_MANNERS", "A_NOT_NICE")),
    "P_BRAVE_TRY": ("Okay okay. I'll dip one toe in.", 0,
                    ("A_GOOD_IDEA", "A_FUN_YOU", "A_SWIM_CRABS")),
    "P_FISH_WAVE": ("Do fish ever wave back at you?", 1,
                    ("A_FISH_POLITE", "A_LAUGH", "A_FISH_WINK")),

    # Things to do.
    "P_FUN": ("What's fun to do around here?", 1,
              ("A_FUN_CRABS", "A_FUN_SANDCASTLE", "A_FUN_NAP")),
    "P_BORING_ISLAND": ("This island seems kinda boring.", -3,
                        ("A_TAKE_BACK", "A_RUDE_WOW", "A_RUDE_PRETEND")),
    "P_CRAB_FAST": ("Which crab is the fastest?", 1,
                    ("A_CRAB_PINCH", "A_CRAB_SIDEWAYS", "A_LAUGH")),
    "P_CRAB_SILLY": ("Crab racing? Sounds silly.", -3,
                     ("A_NOT_NICE", "A_RUDE_WOW", "A_CRAB_HURT")),
    "P_CRABS_FRIENDLY": ("Are the crabs friendly here?", 1,
                         ("A_CRAB_PINCH", "A_CRAB_SHY", "A_HMM")),
    "P_HAMMOCK": ("A hammock nap sounds amazing!", 1,
                  ("A_HAMMOCK_BEST", "A_HAMMOCK_PRO", "A_HAMMOCK_SPARE")),
    "P_LAZY": ("So you just do nothing all day?", -2,
               ("A_LAZY_BUSY", "A_RUDE_PRETEND", "A_RUDE_WOW")),
    "P_HAMMOCK_TRY": ("Can I try your hammock sometime?", 1,
                      ("A_ANYTIME", "A_HAMMOCK_SPARE", "A_GOOD_IDEA")),
    "P_PRO_COOL": ("A napping pro? That's so cool!", 1,
                   ("A_LAUGH", "A_FUN_YOU", "A_HA_LIKE")),
    "P_HAMMOCK_GROSS": ("Share a hammock? Gross.", -3,
                        ("A_NOT_NICE", "A_HMM", "A_RUDE_WOW")),
    "P_SAND_JOIN": ("Wow! Can I join the next contest?", 1,
                    ("A_SAND_YES", "A_SAND_TEAM", "A_GOOD_IDEA")),
    "P_SAND_BABY": ("Pff. Sandcastles are for babies.", -3,
                    ("A_SAND_OFFENDED", "A_RUDE_WOW", "A_RUDE_PRETEND")),
    "P_SAND_HOW": ("What's the secret to a good castle?", 1,
                   ("A_SAND_WET", "A_SAND_SHELLS", "A_SAND_TEAM")),
    "P_SAND_WIN": ("I'm going to win for sure!", 0,
                   ("A_LAUGH", "A_HA_LIKE", "A_HMM")),
    "P_MOAT_YES": ("Moat expert reporting for duty!", 1,
                   ("A_LAUGH", "A_FUN_YOU", "A_HA_LIKE")),
    "P_SHELLS_PRETTY": ("Shell windows? So pretty!", 1,
                        ("A_AW_THANKS", "A_FUN_YOU", "A_HA_LIKE")),

    # Seagulls.
    "P_GULL_WHY": ("Why are the seagulls so naughty here?", 1,
                   ("A_GULL_TOURISTS", "A_GULL_BOSS", "A_GULL_SANDWICH")),
    "P_GULL_FRIENDS": ("Maybe the seagulls just want friends.", 2,
                       ("A_GULL_STEVE", "A_GULL_FRIES", "A_GULL_SWEET")),
    "P_GULL_NOISY": ("Seagulls are just noisy pigeons.", -3,
                     ("A_GULL_SHH", "A_RUDE_WOW", "A_RUDE_PRETEND")),
    "P_GULL_DESERVE": ("Ha! You probably deserved it.", -3,
                       ("A_GULL_DID_NOT", "A_RUDE_WOW", "A_RUDE_PRETEND")),
    "P_GULL_NAME": ("Does the boss gull have a name?", 1,
                    ("A_GULL_KING", "A_GULL_BARRY", "A_GULL_STEVE")),
    "P_GULL_SORRY": ("Sorry seagulls! I take it back!", 2,
                     ("A_LAUGH", "A_GULL_SWEET", "A_HA_LIKE")),
    "P_GULL_SCARED": ("Ha. Birds don't scare me.", -1,
                      ("A_HMM", "A_GULL_SHH", "A_GULL_WATCH")),
    "P_HI_STEVE": ("Hi Steve! Nice feathers!", 2,
                   ("A_STEVE_LIKES", "A_STEVE_CHIP", "A_STEVE_BOW")),
    "P_STEVE_BFF": ("Yay! Best friends forever Steve!", 1,
                    ("A_LAUGH", "A_FUN_YOU", "A_HA_LIKE")),
    "P_NO_CHIPS": ("I promise I'll never feed them chips!", 1,
                   ("A_GOOD_IDEA", "A_HA_LIKE", "A_GULL_WATCH")),
    "P_KING_BOW": ("Hello Your Majesty! *bows*", 1,
                   ("A_LAUGH", "A_GULL_SWEET", "A_FUN_YOU")),

    # Food and ice cream.
    "P_FOOD": ("What's the best food on the island?", 1,
               ("A_FOOD_PIE", "A_FOOD_CHIPS", "A_KNOW_ICECREAM")),
    "P_PIE_WANT": ("Ooh! I need to try that pie!", 1,
                   ("A_GOOD_IDEA", "A_PIE_AUNT", "A_HA_LIKE")),
    "P_PIE_YUCK": ("Coconut? Yuck. Gross.", -3,
                   ("A_NOT_NICE", "A_RUDE_WOW", "A_HMM")),
    "P_CHIPS_YUM": ("Fish and chips by the sea? Dreamy!", 1,
                    ("A_GOOD_IDEA", "A_GULL_WATCH", "A_HA_LIKE")),
    "P_ICECREAM_BEST": ("Where can I get the best ice cream?", 1,
                        ("A_IC_PIER", "A_IC_FISH", "A_IC_THREE")),
    "P_ICECREAM_FLAVOUR": ("What's your favourite flavour?", 1,
                           ("A_IC_COCONUT", "A_IC_FISH", "A_IC_ALL")),
    "P_ICECREAM_SUGAR": ("Ice cream again? So much sugar.", -3,
                         ("A_IC_LIVE", "A_NOSY_SEASHELLS", "A_RUDE_PRETEND")),
    "P_ICECREAM_SHARE": ("Want to share an ice cream later?", 2,
                         ("A_IC_YES", "A_IC_SPRINKLES", "A_AW_THANKS")),
    "P_MANGO": ("Mango! Great idea. Thanks!", 1,
                ("A_ANYTIME", "A_GOOD_IDEA", "A_FUN_YOU")),
    "P_FISH_FLAVOUR": ("Fish ice cream? I have to try it!", 1,
                       ("A_LAUGH", "A_IC_BRAVE", "A_HMM")),
    "P_WEIRD_ISLAND": ("Ew. This island is weird.", -3,
                       ("A_NOT_NICE", "A_TAKE_BACK", "A_RUDE_WOW")),
    "P_ALL_WOW": ("All at once? You're my hero!", 1,
                  ("A_LAUGH", "A_FUN_YOU", "A_HA_LIKE")),
    "P_BUYING_YES": ("Deal! Two scoops each!", 1,
                     ("A_HA_LIKE", "A_FUN_YOU", "A_AW_THANKS")),
    "P_BUYING_NO": ("Me? No way. You pay.", -2,
                    ("A_HMM", "A_NOT_NICE", "A_RUDE_WOW")),
    "P_SPRINKLES_MINE": ("No! The sprinkles are mine!", -1,
                         ("A_HMM", "A_LAUGH", "A_NOT_NICE")),

    # Lighthouse and family.
    "P_LIGHTHOUSE": ("Have you been up the lighthouse?", 1,
                     ("A_LH_STAIRS", "A_LH_VIEW", "A_LH_GHOST")),
    "P_LH_WOW": ("Three islands? I must see that!", 1,
                 ("A_GOOD_IDEA", "A_LH_STAIRS", "A_HA_LIKE")),
    "P_LH_LAMP": ("A lighthouse is just a tall lamp.", -3,
                  ("A_NOT_NICE", "A_HMM", "A_RUDE_WOW")),
    "P_GHOST_ASK": ("A ghost? Tell me more!", 1,
                    ("A_GHOST_SOCKS", "A_GHOST_BOO", "A_GHOST_TEA")),
    "P_GHOST_SILLY": ("Ghosts aren't real. Grow up.", -3,
                      ("A_RUDE_WOW", "A_GHOST_HEARD", "A_RUDE_PRETEND")),
    "P_GHOST_EEK": ("Eek! I'm staying down here then.", 0,
                    ("A_LAUGH", "A_GHOST_BOO", "A_HMM")),
    "P_FAMILY": ("Do you have family on the island?", 1,
                 ("A_FAMILY_BIG", "A_LIVE_CATS", "A_FAMILY_UNCLE")),
    "P_UNCLE_COOL": ("Your uncle has the coolest job!", 2,
                     ("A_AW_THANKS", "A_LH_VIEW", "A_GHOST_TEA")),
    "P_AUNT_PIE": ("Does she make coconut pie?", 1,
                   ("A_PIE_AUNT", "A_FOOD_PIE", "A_GOOD_IDEA")),
    "P_GRANDMA": ("Your grandma sounds awesome!", 2,
                  ("A_GRANDMA_SURF", "A_GRANDMA_HAT", "A_AW_THANKS")),
    "P_SURF_LEGEND": ("Surfing at eighty? Legend!", 2,
                      ("A_LAUGH", "A_AW_THANKS", "A_HA_LIKE")),
    "P_SURF_FIB": ("No way. I don't believe you.", -1,
                   ("A_HMM", "A_SURF_TRUE", "A_NOT_NICE")),
    "P_HAT_YES": ("Really? I'd love a hat like that!", 1,
                  ("A_AW_THANKS", "A_GOOD_IDEA", "A_FUN_YOU")),
    "P_HAT_ITCHY": ("Palm leaves? Looks itchy.", -1,
                    ("A_HAT_COMFY", "A_HMM", "A_NOT_NICE")),
    "P_HAT_SILLY": ("No thanks. Hats are silly.", -3,
                    ("A_NOT_NICE", "A_HAT_COMFY", "A_RUDE_WOW")),
    "P_CATS": ("How many cats do you have?", 1,
               ("A_CATS_TWELVE", "A_CATS_BOSS", "A_CATS_COUNT")),
    "P_CAT_NAME": ("Ha! What's the best cat name?", 1,
                   ("A_CAT_TUNA", "A_LAUGH", "A_CAT_CAPTAIN")),
    "P_CATS_SMELL": ("Your house must smell like cat.", -3,
                     ("A_CATS_FLOWERS", "A_NOSY_SEASHELLS", "A_RUDE_WOW")),
    "P_CAT_BOSSES": ("Cats make the best bosses!", 1,
                     ("A_LAUGH", "A_HA_LIKE", "A_CAT_CAPTAIN")),
    "P_CATS_TOO_MANY": ("That's way too many cats.", -1,
                        ("A_HMM", "A_CATS_NEVER", "A_NOT_NICE")),

    # Boats and pirates.
    "P_FERRY_FUN": ("It wobbled! I loved it!", 1,
                    ("A_FERRY_CAPTAIN", "A_FERRY_BRAVE", "A_WELCOME")),
    "P_FERRY_SICK": ("A bit. I was a little seasick.", 0,
                     ("A_FERRY_GINGER", "A_FERRY_SIT", "A_FERRY_CAPTAIN")),
    "P_FERRY_RUDE": ("Your ferry is slow and smelly.", -3,
                     ("A_FERRY_DEFEND", "A_RUDE_WOW", "A_RUDE_PRETEND")),
    "P_CAPTAIN_FUN": ("Captain Bob sounds like fun!", 1,
                      ("A_CAPTAIN_SONG", "A_HA_LIKE", "A_LAUGH")),
    "P_BRAVE_SAILOR": ("Thanks! I'm a brave little sailor.", 0,
                       ("A_LAUGH", "A_FUN_YOU", "A_HA_LIKE")),
    "P_SCAREDY": ("Ha! What a scaredy cat.", -3,
                  ("A_NOT_NICE", "A_RUDE_WOW", "A_HMM")),
    "P_PIRATE_YES": ("Arr! I'm looking for treasure!", 1,
                     ("A_TREASURE_MAP", "A_TREASURE_ICECREAM", "A_TREASURE_BEACH")),
    "P_PIRATE_RUDE": ("Do I look like a pirate to you?", -3,
                      ("A_PIRATE_SHEESH", "A_RUDE_WOW", "A_RUDE_MANNERS")),
    "P_PIRATE_PARROT": ("Part-time pirate. No parrot yet.", 1,
                        ("A_PARROT_GULL", "A_PARROT_BUDGET", "A_TREASURE_ICECREAM")),
    "P_MAP_WHERE": ("Where is the map now?", 1,
                    ("A_MAP_CAT", "A_MAP_LOST", "A_TREASURE_BEACH")),
    "P_MAP_FAKE": ("Old maps are always fake.", -3,
                   ("A_HMM", "A_NOT_NICE", "A_RUDE_WOW")),
    "P_MAP_TOGETHER": ("We could hunt for it together!", 2,
                       ("A_GOOD_IDEA", "A_HA_LIKE", "A_FUN_YOU")),
    "P_GULL_PARROT": ("A seagull parrot? Genius!", 1,
                      ("A_LAUGH", "A_GULL_STEVE", "A_HA_LIKE")),

    # Secrets.
    "P_SECRET_SHOW": ("Ooh! Will you show me sometime?", 1,
                      ("A_SECRET_KEEP", "A_SECRET_TURTLES", "A_SECRET_MAP")),
    "P_SECRET_SHOUT": ("Cool! I'll tell everyone about it!", -3,
                       ("A_SECRET_NO", "A_SECRET_FORGET", "A_RUDE_PRETEND")),
    "P_SECRET_WHERE": ("A secret beach? Where is it?", 1,
                       ("A_SECRET_KEEP", "A_SECRET_MAP", "A_SECRET_FORGET")),
    "P_SECRET_PROMISE": ("I promise! My lips are sealed!", 2,
                         ("A_SECRET_TURTLES", "A_HA_LIKE", "A_SECRET_MAP")),
    "P_TURTLES": ("Baby turtles? So cute!", 2,
                  ("A_TURTLE_SHH", "A_AW_THANKS", "A_HA_LIKE")),
    "P_TURTLE_HOME": ("Can I take one home?", -3,
                      ("A_TURTLE_NO", "A_NOT_NICE", "A_HMM")),
    "P_SAND_MAP": ("A sand map? The waves will eat it!", 0,
                   ("A_LAUGH", "A_HMM", "A_SECRET_KEEP")),

    # Getting to know each other.
    "P_AGE": ("How old are you anyway?", -2,
              ("A_NOSY_PERSONAL", "A_NOSY_SEASHELLS", "A_NOSY_OLD")),
    "P_MONEY": ("How much money do you make?", -3,
                ("A_NOSY_PERSONAL", "A_NOSY_SEASHELLS", "A_NOSY_ENOUGH")),
    "P_MONEY_AGAIN": ("Come on. Tell me the real number.", -3,
                      ("A_NOSY_PERSONAL", "A_RUDE_PRETEND", "A_WALK_AWAY")),
    "P_NAME_ASK": ("Sorry! What's your name?", 2,
                   ("A_NAME_SUNNY", "A_NAME_PAT", "A_FORGIVE")),
    "P_NAME_NICE": ("What a happy name!", 1,
                    ("A_AW_THANKS", "A_HA_LIKE", "A_FUN_YOU")),
    "P_NAME_WEIRD": ("That's a weird name.", -3,
                     ("A_NOT_NICE", "A_RUDE_WOW", "A_HMM")),
    "P_NICE_MEET": ("Lovely to meet you!", 2,
                    ("A_HA_LIKE", "A_AW_THANKS", "A_WELCOME")),
    "P_COMPLIMENT": ("You have a really nice smile!", 3,
                     ("A_AW_THANKS", "A_BLUSH", "A_SMILE_ICECREAM")),
    "P_JOKE": ("Want to hear a joke about a crab?", 1,
               ("A_JOKE_GO", "A_JOKE_SNAPPY", "A_JOKE_GOOD")),
    "P_JOKE_PUNCH": ("It was shellfish! Get it?", 1,
                     ("A_LAUGH", "A_JOKE_GROAN", "A_HA_LIKE")),
    "P_JOKE_FORGOT": ("Oh no. I forgot the ending.", 0,
                      ("A_LAUGH", "A_HMM", "A_JOKE_BETTER")),
    "P_JOKE_MEAN": ("You look like a crab! Ha!", -3,
                    ("A_NOT_NICE", "A_RUDE_WOW", "A_NOT_FUNNY")),
    "P_PHONE": ("Hold on. I have to check my phone.", -3,
                ("A_PHONE_WAIT", "A_PHONE_GULL", "A_PHONE_BORING")),
    "P_PHONE_AWAY": ("Sorry! Phone away. I'm all ears.", 2,
                     ("A_FORGIVE", "A_HA_LIKE", "A_FUN_YOU")),
    "P_TEXTING": ("Shh. I'm texting.", -3,
                  ("A_WALK_AWAY", "A_RUDE_WOW", "A_RUDE_PRETEND")),
    "P_BORING_YES": ("A little bit. Yes.", -3,
                     ("A_WALK_AWAY", "A_NOT_NICE", "A_RUDE_WOW")),
    "P_NEVER_MIND": ("Oh. Never mind then.", -1,
                     ("A_ME_GREAT", "A_ME_FUN", "A_HMM")),

    # Making up.
    "P_SORRY": ("Sorry. That came out wrong.", 2,
                ("A_FORGIVE", "A_FORGIVE_LIKE", "A_FORGIVE_HOT")),
    "P_JUST_JOKING": ("Relax! It was just a joke.", -3,
                      ("A_NOT_FUNNY", "A_JOKE_BETTER", "A_HMM")),
    "P_WHATEVER": ("Whatever. Manners are overrated.", -3,
                   ("A_WALK_AWAY", "A_RUDE_PRETEND", "A_RUDE_MANNERS")),
    "P_CHANGE_SUBJECT": ("So... nice weather huh?", 0,
                         ("A_VERY_WEATHER", "A_HELLO_BREEZE", "A_SUNNY_TUESDAY")),
}

ANSWERS = {
    # To the greetings.
    "A_HELLO_SUNNY": ("Hello to you too! What a sunny day.",
                      ("P_SWIM", "P_SUNBURN", "P_SUNNY")),
    "A_WELCOME": ("Welcome to the island! You'll love it.",
                  ("P_FUN", "P_BORING_ISLAND", "P_FOOD")),
    "A_HELLO_BREEZE": ("Just enjoying the sea breeze. Ahh.",
                       ("P_SUNNY", "P_WEATHER_BORING", "P_SWIM")),
    "A_SURE_CHAT": ("Sure! I always have time for a chat.",
                    ("P_FUN", "P_AGE", "P_MONEY")),
    "A_NO_BOTHER": ("No bother at all! What's on your mind?",
                    ("P_ICECREAM_BEST", "P_MONEY", "P_LIGHTHOUSE")),
    "A_SURE_NAP": ("Sure. I was only napping in my hammock.",
                   ("P_HAMMOCK", "P_LAZY", "P_FUN")),
    "A_NEW_TIP": ("Top tip: never feed the seagulls.",
                  ("P_GULL_WHY", "P_GULL_NOISY", "P_GULL_FRIENDS")),
    "A_NEW_FERRY": ("Came on the morning ferry? Did it wobble?",
                    ("P_FERRY_FUN", "P_FERRY_SICK", "P_FERRY_RUDE")),
    "A_AHOY_PIRATE": ("Ahoy! Are you a pirate by any chance?",
                      ("P_PIRATE_YES", "P_PIRATE_RUDE", "P_PIRATE_PARROT")),
    "A_AHOY_ARR": ("Arr! Welcome ashore matey!",
                   ("P_PIRATE_YES", "P_PIRATE_RUDE", "P_FUN")),
    "A_RUDE_NAME": ("Excuse me? I do have a name you know.",
                    ("P_SORRY", "P_JUST_JOKING", "P_NAME_ASK")),
    "A_HAT_GRANDMA": ("Thanks! My grandma made it from palm leaves.",
                      ("P_GRANDMA", "P_HAT_ITCHY", "P_COMPLIMENT")),
    "A_HAT_GULL": ("Thanks! A seagull tried to steal it twice.",
                   ("P_GULL_WHY", "P_GULL_NOISY", "P_GULL_FRIENDS")),
    "A_FAMOUS_GULLS": ("Only with the seagulls. They follow me.",
                       ("P_GULL_WHY", "P_GULL_FRIENDS", "P_GULL_NOISY")),
    "A_FAMOUS_SANDCASTLE": ("I won the sandcastle contest. Twice!",
                            ("P_SAND_JOIN", "P_SAND_BABY", "P_SAND_HOW")),
    "A_FAMOUS_NO": ("Famous? Ha! I'm just me.",
                    ("P_COMPLIMENT", "G_LIVE", "P_NEVER_MIND")),
    "A_LIVE_BORN": ("Born and raised! Island life is the best.",
                    ("P_FUN", "P_BORING_ISLAND", "P_WEIRD_ISLAND")),
    "A_LIVE_HOLIDAY": ("Yes! Every day feels like a holiday.",
                       ("P_FUN", "P_LAZY", "P_BORING_ISLAND")),
    "A_LIVE_CATS": ("Yes! In a little blue house with my cats.",
                    ("P_CATS", "P_CATS_SMELL", "P_FAMILY")),
    "A_GULL_SANDWICH": ("Seagulls! One stole my sandwich today!",
                        ("P_GULL_DESERVE", "P_GULL_FRIENDS", "P_GULL_WHY")),
    "A_GULL_BOSS": ("See that big one? He's the island boss.",
                    ("P_GULL_NAME", "P_GULL_NOISY", "P_GULL_SCARED")),
    "A_GULL_STEVE": ("I named one of them Steve. He's my pal.",
                     ("P_HI_STEVE", "P_GULL_NOISY", "P_GULL_FRIENDS")),
    "A_YO_SKY": ("Up? The sky. And a few seagulls.",
                 ("P_GULL_WHY", "P_PHONE", "P_JOKE")),
    "A_YO_ICECREAM": ("Not much. Just dreaming of ice cream.",
                      ("P_ICECREAM_BEST", "P_LAZY", "P_ICECREAM_SUGAR")),
    "A_KNOW_ICECREAM": ("I know where the best ice cream is!",
                        ("P_ICECREAM_BEST", "P_ICECREAM_SHARE", "P_ICECREAM_SUGAR")),
    "A_KNOW_SECRET": ("I know a secret beach. Shh!",
                      ("P_SECRET_SHOW", "P_SECRET_SHOUT", "P_SECRET_WHERE")),
    "A_HOT_SEA": ("It is! Have you tried a dip in the sea?",
                  ("P_SWIM", "P_SWIM_NO", "P_SUNNY")),
    "A_HOT_GRUMPY": ("Someone's grumpy. Want some shade?",
                     ("P_SORRY", "P_SHADE", "P_BOSSY")),
    "A_HOT_ICECREAM": ("Hot? Sounds like ice cream weather!",
                       ("P_ICECREAM_BEST", "P_ICECREAM_SHARE", "P_ICECREAM_SUGAR")),

    # Sun and sea.
    "A_SWIM_CRABS": ("Just watch out for the crabs!",
                     ("P_CRABS_FRIENDLY", "P_CRAB_SILLY", "P_FUN")),
    "A_SWIM_WARM": ("The water is as warm as a bath today.",
                    ("P_SWIM", "P_SWIM_NO", "P_WEATHER_BORING")),
    "A_SWIM_FLOAT": ("I mostly float and think about lunch.",
                     ("P_FOOD", "P_LAZY", "P_JOKE")),
    "A_FISH_NICE": ("The fish are very nice. Mostly.",
                    ("P_FISH_WAVE", "P_WEIRD_ISLAND", "P_SWIM")),
    "A_SWIM_SCAREDY": ("Scaredy crab! The water is lovely.",
                       ("P_BRAVE_TRY", "P_BOSSY", "P_CRABS_FRIENDLY")),
    "A_TOMATO": ("Rude! I'm not a tomato.",
                 ("P_SORRY", "P_JUST_JOKING", "P_COMPLIMENT")),
    "A_SUNNY_TUESDAY": ("Mostly! It only rains on Tuesdays.",
                        ("P_TUESDAY", "P_WEATHER_BORING", "P_SWIM")),
    "A_SUNNY_BREEZE": ("Yes! And the breeze keeps us cool.",
                       ("P_SWIM", "P_WEATHER_BORING", "P_SUNBURN")),
    "A_TUESDAY_CLOUD": ("The clouds come for the fish market.",
                        ("P_FOOD", "P_WEIRD_ISLAND", "P_JOKE")),
    "A_TUESDAY_RULE": ("Island rules. Nobody argues with clouds.",
                       ("P_FUN", "P_WEATHER_BORING", "P_WEIRD_ISLAND")),
    "A_TUESDAY_DUNNO": ("No idea! Ask the lighthouse keeper.",
                        ("P_LIGHTHOUSE", "P_FUN", "P_NEVER_MIND")),
    "A_BORING_YOU": ("Then you pick a topic. Go on.",
                     ("P_FUN", "P_MONEY", "P_FOOD")),
    "A_SHADE_TREE": ("Come sit under my palm tree.",
                     ("P_THANKS_KIND", "P_BOSSY", "P_HAMMOCK")),
    "A_SHADE_LEMONADE": ("Here. Have some lemonade too.",
                         ("P_THANKS_KIND", "P_LEMON_SOUR", "P_ICECREAM_SHARE")),
    "A_FISH_POLITE": ("Only the polite ones.",
                      ("P_CHIPS_YUM", "P_WEIRD_ISLAND", "P_JOKE")),
    "A_FISH_WINK": ("A little one winked at me once!",
                    ("P_CHIPS_YUM", "P_JUST_JOKING", "P_SURF_FIB")),

    # Things to do.
    "A_FUN_CRABS": ("Crab racing on Sundays! So exciting.",
                    ("P_CRAB_FAST", "P_CRAB_SILLY", "P_CRABS_FRIENDLY")),
    "A_FUN_SANDCASTLE": ("The sandcastle contest is this week!",
                         ("P_SAND_JOIN", "P_SAND_BABY", "P_SAND_HOW")),
    "A_FUN_NAP": ("Napping in a hammock. I'm a pro.",
                  ("P_HAMMOCK", "P_LAZY", "P_PRO_COOL")),
    "A_TAKE_BACK": ("Take that back! We have crab racing!",
                    ("P_CRAB_FAST", "P_SORRY", "P_CRAB_SILLY")),
    "A_CRAB_PINCH": ("Sir Pinch. Never shake his claw.",
                     ("P_CRAB_FAST", "P_CRAB_SILLY", "P_JOKE_MEAN")),
    "A_CRAB_SIDEWAYS": ("Fast! But he runs sideways.",
                        ("P_JOKE", "P_CRAB_SILLY", "P_JOKE_MEAN")),
    "A_CRAB_HURT": ("Shh! The crabs have feelings too.",
                    ("P_SORRY", "P_WHATEVER", "P_CRAB_FAST")),
    "A_CRAB_SHY": ("They're shy. They hide in the sand.",
                   ("P_SAND_HOW", "P_CRAB_SILLY", "P_JOKE")),
    "A_HAMMOCK_BEST": ("It is! The waves sing you to sleep.",
                       ("P_HAMMOCK_TRY", "P_LAZY", "P_SWIM")),
    "A_HAMMOCK_PRO": ("I'm the island's best napper.",
                      ("P_PRO_COOL", "P_LAZY", "P_CHANGE_SUBJECT")),
    "A_HAMMOCK_SPARE": ("I have a spare one. Just saying.",
                        ("P_HAMMOCK_TRY", "P_HAMMOCK_GROSS", "P_SHADE")),
    "A_LAZY_BUSY": ("Excuse me! Napping is hard work.",
                    ("P_SORRY", "P_JUST_JOKING", "P_HAMMOCK")),
    "A_SAND_YES": ("Of course! Bring a bucket and big dreams.",
                   ("P_SAND_HOW", "P_SAND_WIN", "P_SAND_BABY")),
    "A_SAND_TEAM": ("Join my team! We need a moat expert.",
                    ("P_MOAT_YES", "P_HAMMOCK_GROSS", "P_SAND_HOW")),
    "A_SAND_OFFENDED": ("Says someone who never built one.",
                        ("P_SORRY", "P_SAND_WIN", "P_WHATEVER")),
    "A_SAND_WET": ("Wet sand! And a very brave moat.",
                   ("P_MOAT_YES", "P_SAND_WIN", "P_SAND_BABY")),
    "A_SAND_SHELLS": ("Lots of shells for the windows.",
                      ("P_SHELLS_PRETTY", "P_SAND_BABY", "P_SAND_WIN")),

    # Seagulls.
    "A_GULL_TOURISTS": ("Tourists feed them chips. Now they expect it.",
                        ("P_GULL_FRIENDS", "P_GULL_NOISY", "P_NO_CHIPS")),
    "A_GULL_FRIES": ("Ha! Friends who steal your fries.",
                     ("P_GULL_NAME", "P_GULL_DESERVE", "P_NO_CHIPS")),
    "A_GULL_SWEET": ("Aw. Maybe you're right. Hi birds!",
                     ("P_COMPLIMENT", "P_GULL_NOISY", "P_GULL_NAME")),
    "A_GULL_SHH": ("Shh! They can hear you!",
                   ("P_GULL_SORRY", "P_GULL_SCARED", "P_GULL_WHY")),
    "A_GULL_DID_NOT": ("I did not! It was a very nice sandwich.",
                       ("P_SORRY", "P_GULL_WHY", "P_GULL_SCARED")),
    "A_GULL_KING": ("We call him King Squawk.",
                    ("P_KING_BOW", "P_GULL_NOISY", "P_GULL_SCARED")),
    "A_GULL_BARRY": ("Big Barry. Don't look him in the eye.",
                     ("P_GULL_SCARED", "P_GULL_SORRY", "P_JOKE")),
    "A_GULL_WATCH": ("Good. Barry is watching you.",
                     ("P_GULL_SORRY", "P_GULL_SCARED", "P_NO_CHIPS")),
    "A_STEVE_LIKES": ("Look! He likes you!",
                      ("P_STEVE_BFF", "P_GULL_NOISY", "P_NO_CHIPS")),
    "A_STEVE_CHIP": ("He says thanks. Can he have a chip?",
                     ("P_NO_CHIPS", "P_GULL_NOISY", "P_STEVE_BFF")),
    "A_STEVE_BOW": ("He bowed! Steve never bows!",
                    ("P_STEVE_BFF", "P_GULL_NOISY", "P_JOKE")),

    # Food and ice cream.
    "A_FOOD_PIE": ("Coconut pie from the bakery. Yum!",
                   ("P_PIE_WANT", "P_PIE_YUCK", "P_ICECREAM_BEST")),
    "A_FOOD_CHIPS": ("Fish and chips on the pier. Mind the gulls!",
                     ("P_CHIPS_YUM", "P_GULL_WHY", "P_WEIRD_ISLAND")),
    "A_PIE_AUNT": ("My aunt bakes it! Best on the island.",
                   ("P_PIE_WANT", "P_PIE_YUCK", "P_FAMILY")),
    "A_IC_PIER": ("The kiosk on the pier. Try mango!",
                  ("P_MANGO", "P_ICECREAM_FLAVOUR", "P_ICECREAM_SUGAR")),
    "A_IC_FISH": ("Not the fish flavour. Trust me.",
                  ("P_FISH_FLAVOUR", "P_ICECREAM_FLAVOUR", "P_WEIRD_ISLAND")),
    "A_IC_THREE": ("I eat three scoops a day. For science.",
                   ("P_ALL_WOW", "P_ICECREAM_SUGAR", "P_ICECREAM_SHARE")),
    "A_IC_COCONUT": ("Coconut! It tastes like holidays.",
                     ("P_ICECREAM_SHARE", "P_PIE_YUCK", "P_ICECREAM_BEST")),
    "A_IC_ALL": ("All of them. At once.",
                 ("P_ALL_WOW", "P_ICECREAM_SUGAR", "P_ICECREAM_SHARE")),
    "A_IC_LIVE": ("It's a holiday island! Let me live.",
                  ("P_SORRY", "P_ICECREAM_SHARE", "P_JUST_JOKING")),
    "A_IC_YES": ("Ooh yes! You're buying though.",
                 ("P_BUYING_YES", "P_BUYING_NO", "P_ICECREAM_FLAVOUR")),
    "A_IC_SPRINKLES": ("Only if I get the sprinkles.",
                       ("P_BUYING_YES", "P_SPRINKLES_MINE", "P_ICECREAM_FLAVOUR")),
    "A_IC_BRAVE": ("Brave! Tell me how it goes.",
                   ("P_BRAVE_SAILOR", "P_WEIRD_ISLAND", "P_ICECREAM_FLAVOUR")),
    "A_SMILE_ICECREAM": ("It's the ice cream. It makes me happy.",
                         ("P_ICECREAM_FLAVOUR", "P_ICECREAM_SUGAR", "P_ICECREAM_SHARE")),

    # Lighthouse and family.
    "A_LH_STAIRS": ("Two hundred stairs! My legs still hurt.",
                    ("P_LH_WOW", "P_LH_LAMP", "P_AGE")),
    "A_LH_VIEW": ("You can see three islands from the top!",
                  ("P_LH_WOW", "P_LH_LAMP", "P_GHOST_EEK")),
    "A_LH_GHOST": ("Some say a friendly ghost lives there.",
                   ("P_GHOST_ASK", "P_GHOST_SILLY", "P_GHOST_EEK")),
    "A_GHOST_SOCKS": ("He folds socks and hums. Sweet guy.",
                      ("P_GHOST_ASK", "P_GHOST_SILLY", "P_JOKE")),
    "A_GHOST_BOO": ("He says boo. Very quietly.",
                    ("P_GHOST_EEK", "P_GHOST_SILLY", "P_LH_WOW")),
    "A_GHOST_TEA": ("My uncle leaves him tea every night.",
                    ("P_UNCLE_COOL", "P_GHOST_SILLY", "P_GHOST_ASK")),
    "A_GHOST_HEARD": ("Shh! He heard that. Now he's sulking.",
                      ("P_SORRY", "P_WHATEVER", "P_GHOST_EEK")),
    "A_FAMILY_BIG": ("Loads! My aunt runs the bakery.",
                     ("P_AUNT_PIE", "P_MONEY", "P_AGE")),
    "A_FAMILY_UNCLE": ("My uncle keeps the lighthouse.",
                       ("P_UNCLE_COOL", "P_LH_LAMP", "P_LIGHTHOUSE")),
    "A_GRANDMA_SURF": ("She is! She still surfs at eighty!",
                       ("P_SURF_LEGEND", "P_SURF_FIB", "P_AGE")),
    "A_GRANDMA_HAT": ("She could make you a hat too!",
                      ("P_HAT_YES", "P_HAT_ITCHY", "P_GRANDMA")),
    "A_SURF_TRUE": ("It's true! She has a pink surfboard.",
                    ("P_SURF_LEGEND", "P_JUST_JOKING", "P_GRANDMA")),
    "A_HAT_COMFY": ("It's actually super comfy. Hmph.",
                    ("P_SORRY", "P_GRANDMA", "P_HAT_SILLY")),
    "A_CATS_TWELVE": ("Twelve! All named after fish.",
                      ("P_CAT_NAME", "P_CATS_SMELL", "P_CAT_BOSSES")),
    "A_CATS_BOSS": ("Four. Well. They own me really.",
                    ("P_CAT_NAME", "P_CATS_SMELL", "P_CATS_TOO_MANY")),
    "A_CATS_COUNT": ("I lost count at nine. They hide.",
                     ("P_CAT_BOSSES", "P_CATS_TOO_MANY", "P_CAT_NAME")),
    "A_CATS_FLOWERS": ("My cats smell like flowers. Mostly.",
                       ("P_SORRY", "P_CAT_BOSSES", "P_JUST_JOKING")),
    "A_CAT_TUNA": ("Tuna. She's the fluffy one.",
                   ("P_CAT_BOSSES", "P_CATS_TOO_MANY", "P_COMPLIMENT")),
    "A_CAT_CAPTAIN": ("Captain Whiskers. He bosses the boats.",
                      ("P_CAT_BOSSES", "P_CATS_SMELL", "P_CATS_TOO_MANY")),
    "A_CATS_NEVER": ("There's no such thing as too many cats.",
                     ("P_CAT_BOSSES", "P_CATS_SMELL", "P_SORRY")),

    # Boats and pirates.
    "A_FERRY_CAPTAIN": ("Captain Bob loves a big wave.",
                        ("P_CAPTAIN_FUN", "P_FERRY_RUDE", "P_FUN")),
    "A_FERRY_BRAVE": ("You're braver than me! I held on tight.",
                      ("P_BRAVE_SAILOR", "P_SCAREDY", "P_FUN")),
    "A_FERRY_GINGER": ("Poor thing! Ginger biscuits help.",
                       ("P_THANKS_KIND", "P_FOOD", "P_BOSSY")),
    "A_FERRY_SIT": ("Sit in the shade a bit. You'll be fine.",
                    ("P_SHADE", "P_THANKS_KIND", "P_BOSSY")),
    "A_FERRY_DEFEND": ("Hey! Captain Bob does his best.",
                       ("P_SORRY", "P_JUST_JOKING", "P_CAPTAIN_FUN")),
    "A_CAPTAIN_SONG": ("He sings sea songs the whole way!",
                       ("P_FERRY_FUN", "P_FERRY_RUDE", "P_JOKE")),
    "A_TREASURE_MAP": ("Treasure? My grandad had a map once!",
                       ("P_MAP_WHERE", "P_MAP_FAKE", "P_MAP_TOGETHER")),
    "A_TREASURE_ICECREAM": ("The only treasure here is ice cream.",
                            ("P_ICECREAM_FLAVOUR", "P_ICECREAM_SUGAR", "P_ICECREAM_SHARE")),
    "A_TREASURE_BEACH": ("Try digging at the secret beach!",
                         ("P_SECRET_SHOW", "P_SECRET_SHOUT", "P_SECRET_WHERE")),
    "A_PIRATE_SHEESH": ("Sheesh. I was only asking.",
                        ("P_SORRY", "P_PIRATE_YES", "P_WHATEVER")),
    "A_PARROT_GULL": ("Take a seagull. We have plenty.",
                      ("P_GULL_PARROT", "P_GULL_NOISY", "P_GULL_WHY")),
    "A_PARROT_BUDGET": ("Ha! A pirate on a budget. I love it.",
                        ("P_PIRATE_YES", "P_JOKE", "P_PHONE")),
    "A_MAP_CAT": ("My cat sleeps on it. Nobody can move her.",
                  ("P_CAT_BOSSES", "P_MAP_FAKE", "P_MAP_TOGETHER")),
    "A_MAP_LOST": ("A seagull took it. Typical.",
                   ("P_GULL_WHY", "P_MAP_FAKE", "P_MAP_TOGETHER")),

    # Secrets.
    "A_SECRET_KEEP": ("Maybe. If you can keep a secret.",
                      ("P_SECRET_PROMISE", "P_SECRET_SHOUT", "P_SECRET_WHERE")),
    "A_SECRET_TURTLES": ("Yes! There are baby turtles there.",
                         ("P_TURTLES", "P_SECRET_SHOUT", "P_SECRET_PROMISE")),
    "A_SECRET_MAP": ("I'll draw you a map. In the sand.",
                     ("P_SECRET_PROMISE", "P_SAND_MAP", "P_SECRET_SHOUT")),
    "A_SECRET_NO": ("Noooo! That's not how secrets work!",
                    ("P_SORRY", "P_SECRET_PROMISE", "P_WHATEVER")),
    "A_SECRET_FORGET": ("Beach? What beach? Never heard of it.",
                        ("P_SECRET_PROMISE", "P_JOKE", "P_SECRET_SHOUT")),
    "A_TURTLE_SHH": ("So cute! But shh. Don't tell anyone.",
                     ("P_SECRET_PROMISE", "P_TURTLE_HOME", "P_THANKS_KIND")),
    "A_TURTLE_NO": ("No! They belong to the sea.",
                    ("P_SORRY", "P_JUST_JOKING", "P_TURTLES")),

    # Getting to know each other.
    "A_NOSY_PERSONAL": ("That's a bit personal!",
                        ("P_SORRY", "P_JUST_JOKING", "P_MONEY_AGAIN")),
    "A_NOSY_SEASHELLS": ("Mind your own seashells!",
                         ("P_SORRY", "P_WHATEVER", "P_COMPLIMENT")),
    "A_NOSY_OLD": ("Old enough to know that's rude.",
                   ("P_SORRY", "P_JUST_JOKING", "P_CHANGE_SUBJECT")),
    "A_NOSY_ENOUGH": ("Enough for ice cream. That's all you get.",
                      ("P_ICECREAM_SHARE", "P_MONEY_AGAIN", "P_SORRY")),
    "A_NAME_SUNNY": ("Call me Sunny. Everyone does.",
                     ("P_NAME_NICE", "P_NAME_WEIRD", "P_AGE")),
    "A_NAME_PAT": ("It's Pat. Nice to meet you!",
                   ("P_NICE_MEET", "P_AGE", "P_FUN")),
    "A_BLUSH": ("Stop it! You'll make me blush.",
                ("P_JOKE", "P_FAMILY", "P_SUNBURN")),
    "A_JOKE_GO": ("Go on! I love a good joke.",
                  ("P_JOKE_PUNCH", "P_JOKE_FORGOT", "P_JOKE_MEAN")),
    "A_JOKE_SNAPPY": ("Sure! Make it a snappy one.",
                      ("P_JOKE_PUNCH", "P_JOKE_FORGOT", "P_JOKE_MEAN")),
    "A_JOKE_GOOD": ("Only if it's a good one.",
                    ("P_JOKE_PUNCH", "P_JOKE_MEAN", "P_JOKE_FORGOT")),
    "A_JOKE_GROAN": ("Oh no. That was awful. I love it.",
                     ("P_JOKE", "P_COMPLIMENT", "P_PHONE")),
    "A_JOKE_BETTER": ("Tell a better one next time.",
                      ("P_JOKE", "P_SORRY", "P_PHONE")),
    "A_NOT_FUNNY": ("It wasn't very funny though.",
                    ("P_SORRY", "P_JOKE", "P_WHATEVER")),
    "A_PHONE_WAIT": ("Um. I'll just wait here then.",
                     ("P_PHONE_AWAY", "P_TEXTING", "P_CHANGE_SUBJECT")),
    "A_PHONE_GULL": ("Careful. Seagulls steal phones too.",
                     ("P_GULL_WHY", "P_PHONE_AWAY", "P_TEXTING")),
    "A_PHONE_BORING": ("Am I that boring?",
                       ("P_PHONE_AWAY", "P_BORING_YES", "P_COMPLIMENT")),
    "A_ME_GREAT": ("Hey! I'm pretty great you know.",
                   ("P_SORRY", "P_COMPLIMENT", "P_WHATEVER")),
    "A_ME_FUN": ("Wait! I'm fun to talk to. Honest!",
                 ("P_FUN", "P_JOKE", "P_PHONE")),

    # Reactions that fit many lines.
    "A_AW_THANKS": ("Aw thank you! You just made my day.",
                    ("P_FAMILY", "P_AGE", "P_MONEY")),
    "A_HA_LIKE": ("Ha! I like you already.",
                  ("P_FUN", "P_PHONE", "P_AGE")),
    "A_FUN_YOU": ("You're fun. You know that?",
                  ("P_JOKE", "P_COMPLIMENT", "P_PHONE")),
    "A_LAUGH": ("Ha ha! You crack me up.",
                ("P_JOKE_MEAN", "P_NICE_MEET", "P_PHONE")),
    "A_GOOD_IDEA": ("Good plan! You fit right in here.",
                    ("P_FOOD", "P_LAZY", "P_BORING_ISLAND")),
    "A_ANYTIME": ("Anytime! That's island life.",
                  ("P_FUN", "P_LIGHTHOUSE", "P_LAZY")),
    "A_HMM": ("Hmm. If you say so.",
              ("P_FUN", "P_PHONE", "P_NEVER_MIND")),
    "A_NOT_NICE": ("Hey! That's not very nice.",
                   ("P_SORRY", "P_JUST_JOKING", "P_WHATEVER")),
    "A_RUDE_WOW": ("Wow. Rude much?",
                   ("P_SORRY", "P_JUST_JOKING", "P_WHATEVER")),
    "A_RUDE_PRETEND": ("I'll pretend I didn't hear that.",
                       ("P_SORRY", "P_WHATEVER", "P_CHANGE_SUBJECT")),
    "A_RUDE_MANNERS": ("Hmph. Someone forgot their manners.",
                       ("P_SORRY", "P_WHATEVER", "P_COMPLIMENT")),
    "A_WALK_AWAY": ("I think I'll chat with the seagulls instead.",
                    ("P_SORRY", "P_GULL_NOISY", "P_COMPLIMENT")),
    "A_VERY_WEATHER": ("Yes. Very nice. Very... weather.",
                       ("P_JOKE", "P_PHONE", "P_WEATHER_BORING")),
    "A_FORGIVE": ("It's okay. Let's start again.",
                  ("G_LOVELY", "P_COMPLIMENT", "P_AGE")),
    "A_FORGIVE_LIKE": ("Apology accepted. I like you again.",
                       ("P_COMPLIMENT", "P_FUN", "P_MONEY")),
    "A_FORGIVE_HOT": ("No worries. We all have hot days.",
                      ("P_ICECREAM_SHARE", "P_SWIM", "P_WHATEVER")),
}

# Offered after a player line should the game ever use one as an answer: the question table
# needs a row at every say id up to the last answer line.
FRESH_TOPICS = ("P_FUN", "P_FOOD", "P_LIGHTHOUSE")

JOBS = [
    "I keep the lighthouse shining!",
    "I sell ice cream on the pier.",
    "I'm a fisher. Mostly I catch boots.",
    "I drive the ferry. Hold on tight!",
    "I'm the island lifeguard.",
    "I bake coconut pies at the bakery.",
    "I teach surfing to the tourists.",
    "I run the little beach hotel.",
    "I'm the postie. I deliver by bike!",
    "I fix boats down at the harbour.",
    "I grow pineapples up on the hill.",
    "I'm a tour guide. Follow my flag!",
    "I count seagulls. It's a real job!",
    "I'm the mayor of this tiny island.",
    "I paint pictures of the sea.",
    "I weave straw hats for tourists.",
    "I'm the crab racing referee.",
    "I rent out beach umbrellas.",
    "I sing at the seafood cafe.",
    "I look after the sea turtles.",
    "I'm a diver. I find lost sunglasses.",
    "I run the coconut juice stand.",
    "I'm the island doctor. Say ahh!",
    "I sell seashells by the seashore!",
]

BUBBLE_MAX = 60  # characters a speech bubble holds
FORBIDDEN = (",", "\t", '"')


def fail(message):
    sys.exit(f"build_tables: {message}")


def check():
    """Every rule the game relies on; stops at the first broken one."""
    for name in GREETINGS:
        if name not in PLAYER:
            fail(f"greeting {name} is not a player line")
    for name, (text, like, answers) in PLAYER.items():
        if not -3 <= like <= 3:
            fail(f"{name}: like {like} is outside -3..3")
        if len(answers) != 3 or any(a not in ANSWERS for a in answers):
            fail(f"{name}: needs three answer lines, has {answers}")
    for name, (text, follow) in ANSWERS.items():
        if len(follow) != 3 or any(p not in PLAYER for p in follow):
            fail(f"{name}: needs three player lines, has {follow}")
        likes = sorted(PLAYER[p][1] for p in follow)
        # A line that pleases and a trap, so that reading the lines pays off.
        if likes[2] <= 0 or likes[0] >= 0:
            fail(f"{name}: follow-ups need a pleasing line and a trap, likes {likes}")
    for text in [t for t, _, _ in PLAYER.values()] + [t for t, _ in ANSWERS.values()] + JOBS:
        if any(c in text for c in FORBIDDEN) or text != text.strip() or not text.isascii():
            fail(f"text {text!r} holds a character the reader would split or drop")
        if len(text) > BUBBLE_MAX:
            fail(f"text {text!r} is longer than {BUBBLE_MAX} characters")
    texts = [t for t, _, _ in PLAYER.values()] + [t for t, _ in ANSWERS.values()]
    if len(set(texts)) != len(texts):
        fail("two lines have the same text")

    # Everything must be reachable from a greeting.
    seen_p, seen_a, todo = set(GREETINGS), set(), list(GREETINGS)
    while todo:
        for a in PLAYER[todo.pop()][2]:
            if a not in seen_a:
                seen_a.add(a)
                for p in ANSWERS[a][1]:
                    if p not in seen_p:
                        seen_p.add(p)
                        todo.append(p)
    lost = sorted(set(PLAYER) - seen_p) + sorted(set(ANSWERS) - seen_a)
    if lost:
        fail(f"no greeting leads to {', '.join(lost)}")
    if len(GREETINGS) < 12 or len(PLAYER) < 50 or len(ANSWERS) < 50 or len(JOBS) < 20:
        fail("too few greetings, lines, answers or jobs")


def simulate(pick, runs=20000, seed=7):
    """Share of interviews that end with a job, asking the final question at the first chance
    (the third picker), for a player who picks with `pick(rng, a, b)`."""
    rng = random.Random(seed)
    wins = 0
    for _ in range(runs):
        liking = rng.choice((3, 4, 5))
        offered = sorted(rng.sample(GREETINGS, 2), key=GREETINGS.index)
        line = pick(rng, *offered)
        for picker in (1, 2):
            liking = min(10, max(0, liking + PLAYER[line][1]))
            answer = rng.choice(PLAYER[line][2])
            a, b = sorted(rng.sample(ANSWERS[answer][1], 2), key=ANSWERS[answer][1].index)
            line = pick(rng, a, b)
        liking = min(10, max(0, liking + PLAYER[line][1]))
        wins += liking > 4
    return wins / runs


def write_tables(folder):
    order = list(PLAYER) + list(ANSWERS)
    sid = {name: i for i, name in enumerate(order)}
    texts = {**{k: v[0] for k, v in PLAYER.items()}, **{k: v[0] for k, v in ANSWERS.items()}}
    likes = {**{k: v[1] for k, v in PLAYER.items()}, **{k: 0 for k in ANSWERS}}
    tables = {
        "interview - dSay.csv": ["index,talk,like"]
        + [f"{i},{texts[n]},{likes[n]}" for i, n in enumerate(order)],
        "interview - dAnswer.csv": ["index,A1,A2,A3"]
        + [f"{sid[n]}," + ",".join(str(sid[a]) for a in PLAYER[n][2]) for n in PLAYER],
        "interview - dQuestion.csv": ["index,Q1,Q2,Q3"]
        + [f"{sid[n]}," + ",".join(str(sid[p]) for p in
                                   (ANSWERS[n][1] if n in ANSWERS else FRESH_TOPICS))
           for n in order],
        "interview - dGreeding.csv": ["index,greeding"]
        + [f"{i},{sid[g]}" for i, g in enumerate(GREETINGS)],
        "interview - dJob.csv": ["index,talk"] + [f"{i},{t}" for i, t in enumerate(JOBS)],
    }
    for name, lines in tables.items():
        with open(os.path.join(folder, name), "w", newline="\n", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="check only; write nothing")
    args = parser.parse_args()
    check()
    attentive = simulate(lambda rng, a, b: max((a, b), key=lambda n: PLAYER[n][1]))
    careless = simulate(lambda rng, a, b: rng.choice((a, b)))
    print(f"{len(GREETINGS)} greetings, {len(PLAYER)} player lines, {len(ANSWERS)} answers, "
          f"{len(JOBS)} jobs")
    print(f"a job at the earliest final question: attentive {attentive:.0%}, "
          f"careless {careless:.0%}")
    if not args.check:
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        write_tables(os.path.join(root, "assets", "Data"))


if __name__ == "__main__":
    main()
