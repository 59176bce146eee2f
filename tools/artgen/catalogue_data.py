"""The wardrobe's table: parts, models (identifiers are forever), dye sets, skins and their names."""

# name key: (Korean, English, Simplified Chinese, Traditional Chinese, Japanese)
DYES = {
    # hair (the first four keep their places on the first hairstyles)
    'DYE_BROWN': ((0.56, 0.38, 0.27), ('브라운', 'Brown', '棕色', '棕色', 'ブラウン')),
    'DYE_BLACK': ((0.25, 0.23, 0.28), ('블랙', 'Black', '黑色', '黑色', 'ブラック')),
    'DYE_BLONDE': ((0.96, 0.8, 0.5), ('블론드', 'Blonde', '金色', '金色', 'ブロンド')),
    'DYE_PINK': ((0.96, 0.64, 0.74), ('핑크', 'Pink', '粉色', '粉色', 'ピンク')),
    'DYE_LAVENDER': ((0.74, 0.66, 0.92), ('라벤더', 'Lavender', '薰衣草紫', '薰衣草紫', 'ラベンダー')),
    'DYE_AUBURN': ((0.78, 0.42, 0.3), ('적갈색', 'Auburn', '赤褐色', '赤褐色', 'オーバーン')),
    # eyes
    'DYE_EYE_BROWN': ((0.6, 0.4, 0.25), ('브라운 아이', 'Hazel Brown', '琥珀棕', '琥珀棕', 'ブラウンアイ')),
    'DYE_EYE_BLUE': ((0.38, 0.58, 0.9), ('블루 아이', 'Ocean Blue', '海洋蓝', '海洋藍', 'ブルーアイ')),
    'DYE_EYE_GREEN': ((0.38, 0.7, 0.5), ('그린 아이', 'Leaf Green', '翠绿', '翠綠', 'グリーンアイ')),
    'DYE_EYE_VIOLET': ((0.62, 0.46, 0.84), ('바이올렛 아이', 'Violet', '紫罗兰', '紫羅蘭', 'バイオレットアイ')),
    'DYE_EYE_AMBER': ((0.92, 0.66, 0.26), ('앰버 아이', 'Amber', '蜜糖金', '蜜糖金', 'アンバーアイ')),
    'DYE_EYE_ROSE': ((0.9, 0.5, 0.64), ('로즈 아이', 'Rose Pink', '玫瑰粉', '玫瑰粉', 'ローズアイ')),
    'DYE_EYE_TEAL': ((0.3, 0.68, 0.7), ('틸 아이', 'Teal', '湖水绿', '湖水綠', 'ティールアイ')),
    'DYE_EYE_GRAY': ((0.6, 0.63, 0.7), ('그레이 아이', 'Misty Gray', '雾灰', '霧灰', 'グレーアイ')),
    'DYE_EYE_DARK': ((0.36, 0.25, 0.2), ('다크 브라운 아이', 'Deep Brown', '深褐', '深褐', 'ダークアイ')),
    # clothes (white, navy and red keep their places on the first pieces)
    'DYE_WHITE': ((1.0, 1.0, 1.0), ('화이트', 'White', '纯白', '純白', 'ホワイト')),
    'DYE_NAVY': ((0.32, 0.37, 0.58), ('네이비', 'Navy', '藏青', '藏青', 'ネイビー')),
    'DYE_RED': ((0.9, 0.36, 0.38), ('레드', 'Cherry Red', '樱桃红', '櫻桃紅', 'チェリーレッド')),
    'DYE_CREAM': ((0.99, 0.95, 0.86), ('크림', 'Cream', '奶油白', '奶油白', 'クリーム')),
    'DYE_BLUSH': ((0.98, 0.76, 0.8), ('블러시 핑크', 'Blush Pink', '樱花粉', '櫻花粉', 'さくらピンク')),
    'DYE_SKY': ((0.68, 0.82, 0.97), ('스카이 블루', 'Sky Blue', '天空蓝', '天空藍', 'スカイブルー')),
    'DYE_MINT': ((0.7, 0.91, 0.82), ('민트', 'Mint', '薄荷绿', '薄荷綠', 'ミント')),
    'DYE_LEMON': ((0.99, 0.91, 0.6), ('레몬', 'Lemon', '柠檬黄', '檸檬黃', 'レモン')),
    'DYE_LILAC': ((0.82, 0.74, 0.95), ('라일락', 'Lilac', '丁香紫', '丁香紫', 'ライラック')),
    'DYE_CORAL': ((0.97, 0.6, 0.53), ('코랄', 'Coral', '珊瑚橘', '珊瑚橘', 'コーラル')),
    'DYE_CHARCOAL': ((0.38, 0.37, 0.42), ('차콜', 'Charcoal', '炭灰', '炭灰', 'チャコール')),
    'DYE_DENIM': ((0.5, 0.63, 0.82), ('데님', 'Denim', '牛仔蓝', '牛仔藍', 'デニム')),
    'DYE_CAMEL': ((0.86, 0.68, 0.48), ('카멜', 'Camel', '驼色', '駝色', 'キャメル')),
    'DYE_COCOA': ((0.52, 0.38, 0.32), ('코코아', 'Cocoa', '可可棕', '可可棕', 'ココア')),
    'DYE_OLIVE': ((0.62, 0.66, 0.45), ('올리브', 'Olive', '橄榄绿', '橄欖綠', 'オリーブ')),
    'DYE_GOLD': ((0.96, 0.82, 0.48), ('골드', 'Gold', '香槟金', '香檳金', 'ゴールド')),
    'DYE_SILVER': ((0.86, 0.87, 0.92), ('실버', 'Silver', '银白', '銀白', 'シルバー')),
    'DYE_SAGE': ((0.72, 0.8, 0.66), ('세이지', 'Sage', '鼠尾草绿', '鼠尾草綠', 'セージ')),
    'DYE_PEACH': ((0.99, 0.8, 0.68), ('피치', 'Peach', '蜜桃色', '蜜桃色', 'ピーチ')),
    'DYE_BERRY': ((0.8, 0.36, 0.55), ('베리', 'Berry', '莓果红', '莓果紅', 'ベリー')),
    'DYE_MUSTARD': ((0.9, 0.74, 0.35), ('머스터드', 'Mustard', '芥末黄', '芥末黃', 'マスタード')),
    'DYE_PERIWINKLE': ((0.66, 0.7, 0.94), ('페리윙클', 'Periwinkle', '长春花蓝', '長春花藍', 'ペリウィンクル')),
    'DYE_BURGUNDY': ((0.58, 0.27, 0.33), ('버건디', 'Burgundy', '酒红', '酒紅', 'ボルドー')),
    # pattern sets: the print is in the sprite, so the colour stays white
    'DYE_STRIPE_MARINE': ((1, 1, 1), ('마린 스트라이프', 'Marine Stripe', '海军条纹', '海軍條紋', 'マリンボーダー')),
    'DYE_STRIPE_CANDY': ((1, 1, 1), ('캔디 스트라이프', 'Candy Stripe', '糖果条纹', '糖果條紋', 'キャンディストライプ')),
    'DYE_DOTS_CHERRY': ((1, 1, 1), ('체리 도트', 'Cherry Dots', '樱桃波点', '櫻桃圓點', 'チェリードット')),
    'DYE_GINGHAM_PICNIC': ((1, 1, 1), ('피크닉 깅엄', 'Picnic Gingham', '野餐格纹', '野餐格紋', 'ピクニックギンガム')),
    'DYE_FLORAL_MEADOW': ((1, 1, 1), ('들꽃 플로럴', 'Meadow Floral', '田园碎花', '田園碎花', '野の花柄')),
    'DYE_PLAID_SCHOOL': ((1, 1, 1), ('스쿨 체크', 'School Plaid', '学院格纹', '學院格紋', 'スクールチェック')),
    'DYE_HEARTS_BLUSH': ((1, 1, 1), ('하트 패턴', 'Sweet Hearts', '甜心爱心', '甜心愛心', 'ハート柄')),
    'DYE_STARS_NIGHT': ((1, 1, 1), ('별밤 패턴', 'Starry Night', '星夜图案', '星夜圖案', '星柄')),
    'DYE_GINGHAM_LEMON': ((1, 1, 1), ('레몬 깅엄', 'Lemon Gingham', '柠檬格纹', '檸檬格紋', 'レモンギンガム')),
}

# pattern name -> (kind, ground colour, print colour)
PATTERNS = {
    'DYE_STRIPE_MARINE': ('stripe', '#fbfaf6', '#4a5d8f'),
    'DYE_STRIPE_CANDY': ('stripe', '#fff4f6', '#f4a3b8'),
    'DYE_DOTS_CHERRY': ('dots', '#e9666e', '#fff6f0'),
    'DYE_GINGHAM_PICNIC': ('gingham', '#fffaf4', '#e35d66'),
    'DYE_FLORAL_MEADOW': ('floral', '#cdeedd', '#fffdf5'),
    'DYE_PLAID_SCHOOL': ('plaid', '#56628f', '#2f3658'),
    'DYE_HEARTS_BLUSH': ('hearts', '#fff1f4', '#f28a9b'),
    'DYE_STARS_NIGHT': ('stars', '#565d94', '#ffe08a'),
    'DYE_GINGHAM_LEMON': ('gingham', '#fffdf3', '#f2c94c'),
}

HAIR = ['DYE_BROWN', 'DYE_BLACK', 'DYE_BLONDE', 'DYE_PINK', 'DYE_LAVENDER', 'DYE_AUBURN']
# (appended sets only: a stored dye choice is an index into a model's sets)
EYES = ['DYE_EYE_BROWN', 'DYE_EYE_BLUE', 'DYE_EYE_GREEN', 'DYE_EYE_VIOLET', 'DYE_EYE_AMBER', 'DYE_EYE_DARK']
# the later eye designs carry their own six (the dye menu shows at most six sets)
EYES_DOE = ['DYE_EYE_BROWN', 'DYE_EYE_DARK', 'DYE_EYE_BLUE', 'DYE_EYE_GREEN', 'DYE_EYE_ROSE', 'DYE_EYE_TEAL']
EYES_ALMOND = ['DYE_EYE_DARK', 'DYE_EYE_AMBER', 'DYE_EYE_GRAY', 'DYE_EYE_GREEN', 'DYE_EYE_VIOLET', 'DYE_EYE_BLUE']
EYES_DREAMY = ['DYE_EYE_ROSE', 'DYE_EYE_VIOLET', 'DYE_EYE_BLUE', 'DYE_EYE_TEAL', 'DYE_EYE_AMBER', 'DYE_EYE_BROWN']
CHEEK = ['DYE_PINK', 'DYE_CORAL', 'DYE_BLUSH', 'DYE_RED']
STICKER = ['DYE_LEMON', 'DYE_PINK', 'DYE_SKY', 'DYE_MINT']
OLD = ['DYE_WHITE', 'DYE_NAVY', 'DYE_RED']

# What the dressing view shows while a part is chosen (the whole figure for the others).
FRAMES = {'hair_back': 'head', 'hair_front': 'head', 'eyes': 'head', 'brows': 'head', 'mouth': 'head',
          'cheeks': 'head', 'headwear': 'head', 'accessory': 'upper', 'top': 'upper', 'bottom': 'lower', 'socks': 'lower',
          'shoes': 'feet'}

# asset, name key, layer, uiOrder, reversible, icon glyph, default guid, names
PARTS = [
    ('_def_body', 'PART_BODY', 2, 0, True, 'body', 'body_basic', ('몸', 'Body', '身体', '身體', 'ボディ')),
    ('hair_back', 'PART_HAIR_BACK', 0, 2, True, 'hair_back', 'hair_back_short', ('뒷머리', 'Hairstyles', '发型', '髮型', 'ヘアスタイル')),
    ('eyes', 'PART_EYES', 4, 3, True, 'eyes', 'eyes_round', ('눈', 'Eyes', '眼睛', '眼睛', '目')),
    ('brows', 'PART_BROWS', 5, 4, True, 'brows', 'brows_soft', ('눈썹', 'Brows', '眉毛', '眉毛', '眉')),
    ('mouth', 'PART_MOUTH', 6, 5, True, 'mouth', 'mouth_smile', ('입', 'Mouths', '嘴巴', '嘴巴', '口')),
    ('cheeks', 'PART_CHEEKS', 3, 6, True, 'cheeks', None, ('볼 꾸미기', 'Cheeks', '脸颊', '臉頰', 'ほっぺ')),
    ('socks', 'PART_SOCKS', 8, 10, True, 'socks', None, ('양말', 'Socks', '袜子', '襪子', 'ソックス')),
    ('shoes', 'PART_SHOES', 10, 11, True, 'shoes', 'shoes_sneaker', ('신발', 'Shoes', '鞋子', '鞋子', 'シューズ')),
    ('bottom', 'PART_BOTTOM', 12, 8, True, 'bottom', 'bottom_shorts', ('하의', 'Bottoms', '下装', '下著', 'ボトムス')),
    ('top', 'PART_TOP', 14, 7, True, 'top', 'top_tee', ('상의', 'Tops', '上衣', '上衣', 'トップス')),
    ('onepiece', 'PART_ONEPIECE', 16, 9, True, 'onepiece', None, ('원피스', 'Dresses', '连衣裙', '洋裝', 'ワンピース')),
    ('hair_front', 'PART_HAIR_FRONT', 18, 1, True, 'hair_front', 'hair_front_bangs', ('앞머리', 'Bangs', '刘海', '瀏海', '前髪')),
    ('headwear', 'PART_HEADWEAR', 20, 12, True, 'headwear', None, ('머리 장식', 'Headwear', '头饰', '頭飾', 'ヘッドアクセ')),
    ('accessory', 'PART_ACCESSORY', 22, 13, True, 'accessory', None, ('액세서리', 'Accessories', '配饰', '配飾', 'アクセサリー')),
    ('object', 'PART_OBJECT', 24, 14, False, 'object', None, ('소품', 'Props', '小物', '小物', '小物')),
    ('message', 'PART_MESSAGE', 26, 15, False, 'message', None, ('말풍선', 'Speech Bubbles', '对话气泡', '對話泡泡', 'ふきだし')),
    # the scene behind everything: the home screen keeps it on the whole screen; never mirrored
    ('backdrop', 'PART_BACKDROP', -10, 16, False, 'backdrop', 'bg_room', ('배경', 'Backdrops', '背景', '背景', '背景')),
]

# uniqueID, guid, part, kind (generator family, style), price (0 = owned from the start), dye sets, names
M = []
def m(uid, guid, part, kind, price, dyes, names, **kw):
    M.append(dict(uid=uid, guid=guid, part=part, kind=kind, price=price, dyes=dyes, names=names, **kw))

m(1000, 'body_basic', '_def_body', ('body', None), 0, [], ('기본 몸', 'Basic Body', '基础身体', '基礎身體', 'ベーシックボディ'))

m(1100, 'hair_back_short', 'hair_back', ('back', 'short'), 0, HAIR, ('단정한 단발', 'Neat Short Cut', '清爽短发', '清爽短髮', 'すっきりショート'))
m(1101, 'hair_back_long', 'hair_back', ('back', 'long'), 16, HAIR, ('찰랑 생머리', 'Silky Long Hair', '柔顺长直发', '柔順長直髮', 'さらさらロング'))
m(1102, 'hair_back_twin', 'hair_back', ('back', 'twin'), 18, HAIR, ('발랄 트윈테일', 'Twin Tails', '活力双马尾', '活力雙馬尾', 'ツインテール'))
m(1103, 'hair_back_pony', 'hair_back', ('back', 'pony'), 16, HAIR, ('사이드 포니테일', 'Side Ponytail', '侧马尾', '側馬尾', 'サイドポニー'))
m(1104, 'hair_back_braid', 'hair_back', ('back', 'braid'), 20, HAIR, ('양갈래 땋은 머리', 'Twin Braids', '双麻花辫', '雙麻花辮', 'おさげ三つ編み'))
m(1105, 'hair_back_bob', 'hair_back', ('back', 'bob'), 0, HAIR, ('동글 보브', 'Round Bob', '圆润波波头', '圓潤鮑伯頭', 'まるみボブ'))
m(1106, 'hair_back_bun', 'hair_back', ('back', 'bun'), 12, HAIR, ('똥머리', 'Top Bun', '丸子头', '丸子頭', 'おだんごヘア'))
m(1107, 'hair_back_wavy', 'hair_back', ('back', 'wavy'), 22, HAIR, ('웨이브 롱헤어', 'Wavy Long Hair', '浪漫长卷发', '浪漫長捲髮', 'ゆるふわウェーブ'))

m(1200, 'hair_front_bangs', 'hair_front', ('front', 'bangs'), 0, HAIR, ('시스루 뱅', 'Wispy Bangs', '空气刘海', '空氣瀏海', 'シースルーバング'))
m(1201, 'hair_front_side', 'hair_front', ('front', 'side'), 12, HAIR, ('옆으로 넘긴 앞머리', 'Side-Swept Bangs', '斜刘海', '斜瀏海', '流し前髪'))
m(1202, 'hair_front_curl', 'hair_front', ('front', 'curl'), 14, HAIR, ('뽀글 곱슬 앞머리', 'Curly Bangs', '小卷刘海', '小捲瀏海', 'くるくる前髪'))
m(1203, 'hair_front_parted', 'hair_front', ('front', 'parted'), 10, HAIR, ('가르마 앞머리', 'Center Part', '中分刘海', '中分瀏海', 'センターパート'))
m(1204, 'hair_front_crop', 'hair_front', ('front', 'crop'), 0, HAIR, ('짧은 삐침 앞머리', 'Spiky Crop', '碎发短刘海', '碎髮短瀏海', 'ツンツン前髪'))
m(1205, 'hair_front_hime', 'hair_front', ('front', 'hime'), 16, HAIR, ('공주 뱅', 'Blunt Bangs', '公主切', '公主切', '姫カット'))

m(1900, 'eyes_round', 'eyes', ('eyes', 'round'), 0, EYES, ('초롱초롱 눈', 'Bright Eyes', '明亮大眼', '明亮大眼', 'ぱっちり目'))
m(1901, 'eyes_happy', 'eyes', ('eyes', 'happy'), 0, [], ('방긋 웃는 눈', 'Happy Eyes', '眯眯笑眼', '瞇瞇笑眼', 'にっこり目'))
m(1902, 'eyes_sleepy', 'eyes', ('eyes', 'sleepy'), 6, EYES, ('졸린 눈', 'Sleepy Eyes', '困困眼', '睏睏眼', '眠たげな目'))
m(1903, 'eyes_sparkle', 'eyes', ('eyes', 'sparkle'), 10, EYES, ('반짝반짝 눈', 'Starry Eyes', '星星眼', '星星眼', '星の瞳'))
m(1904, 'eyes_wink', 'eyes', ('eyes', 'wink'), 8, EYES, ('찡긋 윙크', 'Wink', '俏皮眨眼', '俏皮眨眼', 'ウインク'))
m(1905, 'eyes_cat', 'eyes', ('eyes', 'cat'), 8, EYES, ('고양이 눈', 'Cat Eyes', '猫系眼', '貓系眼', 'ねこ目'))
m(1906, 'eyes_doe', 'eyes', ('eyes', 'doe'), 0, EYES_DOE, ('순한 눈', 'Doe Eyes', '无辜狗狗眼', '無辜狗狗眼', 'たれ目'))
m(1907, 'eyes_almond', 'eyes', ('eyes', 'almond'), 8, EYES_ALMOND, ('또렷한 눈', 'Almond Eyes', '杏仁眼', '杏仁眼', 'アーモンド目'))
m(1908, 'eyes_dreamy', 'eyes', ('eyes', 'dreamy'), 10, EYES_DREAMY, ('하트 눈', 'Heart Eyes', '爱心眼', '愛心眼', 'ハートの瞳'))

m(2000, 'brows_soft', 'brows', ('brows', 'soft'), 0, HAIR, ('자연 눈썹', 'Natural Brows', '自然眉', '自然眉', 'ナチュラル眉'))
m(2001, 'brows_raised', 'brows', ('brows', 'raised'), 3, HAIR, ('깜짝 눈썹', 'Surprised Brows', '惊讶眉', '驚訝眉', 'びっくり眉'))
m(2002, 'brows_stern', 'brows', ('brows', 'stern'), 3, HAIR, ('씩씩한 눈썹', 'Bold Brows', '坚定眉', '堅定眉', 'きりっと眉'))
m(2003, 'brows_worried', 'brows', ('brows', 'worried'), 3, HAIR, ('시무룩 눈썹', 'Worried Brows', '八字眉', '八字眉', 'こまり眉'))
m(2004, 'brows_arched', 'brows', ('brows', 'arched'), 0, HAIR, ('아치 눈썹', 'Arched Brows', '柳叶眉', '柳葉眉', 'アーチ眉'))
m(2005, 'brows_dots', 'brows', ('brows', 'dots'), 4, HAIR, ('동글 눈썹', 'Dot Brows', '圆点眉', '圓點眉', 'まろ眉'))

m(2100, 'mouth_smile', 'mouth', ('mouth', 'smile'), 0, [], ('방긋 미소', 'Sweet Smile', '甜甜微笑', '甜甜微笑', 'ほほえみ'))
m(2101, 'mouth_grin', 'mouth', ('mouth', 'grin'), 0, [], ('활짝 웃음', 'Big Grin', '咧嘴笑', '咧嘴笑', '満面の笑み'))
m(2102, 'mouth_oh', 'mouth', ('mouth', 'oh'), 3, [], ('동그란 입', 'Surprised Mouth', 'O型嘴', 'O型嘴', 'びっくり口'))
m(2103, 'mouth_cat', 'mouth', ('mouth', 'cat'), 4, [], ('고양이 입', 'Kitty Mouth', '猫咪嘴', '貓咪嘴', 'ねこ口'))
m(2104, 'mouth_pout', 'mouth', ('mouth', 'pout'), 3, [], ('삐죽 입', 'Pout', '嘟嘴', '嘟嘴', 'アヒル口'))
m(2105, 'mouth_tongue', 'mouth', ('mouth', 'tongue'), 5, [], ('메롱', 'Cheeky Tongue', '吐舌头', '吐舌頭', 'あっかんべー'))

m(2700, 'cheeks_blush', 'cheeks', ('cheeks', 'blush'), 0, CHEEK, ('발그레 볼', 'Rosy Cheeks', '红润腮红', '紅潤腮紅', 'ほっぺチーク'))
m(2701, 'cheeks_freckles', 'cheeks', ('cheeks', 'freckles'), 0, [], ('주근깨', 'Freckles', '小雀斑', '小雀斑', 'そばかす'))
m(2702, 'cheeks_freckle_blush', 'cheeks', ('cheeks', 'freckle_blush'), 5, CHEEK, ('주근깨 홍조', 'Freckles & Blush', '雀斑腮红', '雀斑腮紅', 'そばかすチーク'))
m(2703, 'cheeks_star', 'cheeks', ('cheeks', 'star'), 4, STICKER, ('별 스티커', 'Star Sticker', '星星贴纸', '星星貼紙', '星のシール'))
m(2704, 'cheeks_heart', 'cheeks', ('cheeks', 'heart'), 4, ['DYE_PINK', 'DYE_RED', 'DYE_LILAC', 'DYE_SKY'], ('하트 스티커', 'Heart Sticker', '爱心贴纸', '愛心貼紙', 'ハートシール'))

m(1300, 'top_tee', 'top', ('top', 'tee'), 0, OLD + ['DYE_SKY', 'DYE_LEMON', 'DYE_STRIPE_MARINE'], ('기본 반팔 티', 'Everyday Tee', '基础短袖T恤', '基本款短袖T恤', '定番Tシャツ'))
m(1301, 'top_blouse', 'top', ('top', 'blouse'), 18, OLD + ['DYE_CREAM', 'DYE_BLUSH'], ('둥근 카라 블라우스', 'Peter Pan Blouse', '娃娃领衬衫', '娃娃領襯衫', '丸襟ブラウス'))
m(1302, 'top_hoodie', 'top', ('top', 'hoodie'), 20, OLD + ['DYE_BLUSH', 'DYE_MINT', 'DYE_CHARCOAL'], ('포근 후드티', 'Cozy Hoodie', '舒适连帽卫衣', '舒適連帽T', 'ふんわりパーカー'))
m(1303, 'top_sailor', 'top', ('top', 'sailor'), 24, OLD + ['DYE_SKY'], ('세일러 블라우스', 'Sailor Blouse', '水手服上衣', '水手服上衣', 'セーラーブラウス'))
m(1304, 'top_knit', 'top', ('top', 'knit'), 20, OLD + ['DYE_MINT', 'DYE_CAMEL', 'DYE_LILAC'], ('꽈배기 니트', 'Cable Knit', '麻花针织衫', '麻花針織衫', 'ケーブルニット'))
m(1305, 'top_jacket', 'top', ('top', 'jacket'), 26, OLD + ['DYE_CAMEL', 'DYE_OLIVE'], ('테일러드 재킷', 'Tailored Jacket', '修身西装外套', '修身西裝外套', 'ジャケット'))
m(1306, 'top_cami', 'top', ('top', 'cami'), 8, ['DYE_BLUSH', 'DYE_LEMON', 'DYE_MINT', 'DYE_WHITE', 'DYE_DOTS_CHERRY'], ('캐미솔', 'Camisole', '吊带背心', '細肩帶背心', 'キャミソール'))
m(1307, 'top_crop', 'top', ('top', 'crop'), 10, ['DYE_CORAL', 'DYE_SKY', 'DYE_WHITE', 'DYE_BLACK'], ('크롭 티', 'Crop Tee', '短款T恤', '短版T恤', 'クロップT'))
m(1308, 'top_stripe_tee', 'top', ('top', 'stripe_tee'), 12, ['DYE_STRIPE_MARINE', 'DYE_STRIPE_CANDY', 'DYE_CORAL', 'DYE_CREAM'], ('긴팔 스트라이프 티', 'Striped Tee', '长袖条纹T恤', '長袖條紋T恤', 'ボーダーロンT'))

m(1400, 'bottom_shorts', 'bottom', ('bottom', 'shorts'), 0, OLD + ['DYE_DENIM', 'DYE_CAMEL'], ('면 반바지', 'Cotton Shorts', '棉质短裤', '棉質短褲', 'ショートパンツ'))
m(1401, 'bottom_skirt', 'bottom', ('bottom', 'skirt'), 12, OLD + ['DYE_BLUSH', 'DYE_GINGHAM_PICNIC'], ('A라인 스커트', 'A-Line Skirt', 'A字裙', 'A字裙', 'Aラインスカート'))
m(1402, 'bottom_jeans', 'bottom', ('bottom', 'jeans'), 16, OLD + ['DYE_DENIM', 'DYE_BLACK'], ('스트레이트 청바지', 'Straight Jeans', '直筒牛仔裤', '直筒牛仔褲', 'ストレートデニム'))
m(1403, 'bottom_pleats', 'bottom', ('bottom', 'pleats'), 14, OLD + ['DYE_PLAID_SCHOOL', 'DYE_CHARCOAL'], ('플리츠 스커트', 'Pleated Skirt', '百褶裙', '百褶裙', 'プリーツスカート'))
m(1404, 'bottom_overall', 'bottom', ('bottom', 'overall'), 18, OLD + ['DYE_DENIM', 'DYE_MINT'], ('멜빵 반바지', 'Overall Shorts', '背带短裤', '吊帶短褲', 'サロペット'))
m(1405, 'bottom_long_skirt', 'bottom', ('bottom', 'long_skirt'), 16, ['DYE_MINT', 'DYE_CREAM', 'DYE_LILAC', 'DYE_FLORAL_MEADOW'], ('롱 플레어 스커트', 'Maxi Flare Skirt', '飘逸长裙', '飄逸長裙', 'ロングスカート'))
m(1406, 'bottom_wide', 'bottom', ('bottom', 'wide'), 14, ['DYE_CREAM', 'DYE_CAMEL', 'DYE_CHARCOAL', 'DYE_OLIVE'], ('와이드 팬츠', 'Wide-Leg Pants', '阔腿裤', '寬褲', 'ワイドパンツ'))
m(1407, 'bottom_tutu', 'bottom', ('bottom', 'tutu'), 15, ['DYE_BLUSH', 'DYE_LILAC', 'DYE_SKY', 'DYE_WHITE'], ('튤 튜튜 스커트', 'Tulle Tutu', '蓬蓬纱裙', '蓬蓬紗裙', 'チュールチュチュ'))
m(1408, 'bottom_leggings', 'bottom', ('bottom', 'leggings'), 6, ['DYE_BLACK', 'DYE_CHARCOAL', 'DYE_NAVY', 'DYE_BLUSH'], ('레깅스', 'Leggings', '打底裤', '內搭褲', 'レギンス'))

m(2200, 'one_sundress', 'onepiece', ('onepiece', 'sundress'), 22, ['DYE_LEMON', 'DYE_BLUSH', 'DYE_SKY', 'DYE_FLORAL_MEADOW', 'DYE_GINGHAM_PICNIC'], ('리본 선드레스', 'Ribbon Sundress', '蝴蝶结吊带裙', '蝴蝶結吊帶洋裝', 'リボンサンドレス'),
  custom={'dye_sash': {'DYE_LEMON': 'DYE_SKY', 'DYE_BLUSH': 'DYE_CREAM', 'DYE_SKY': 'DYE_LEMON', 'DYE_FLORAL_MEADOW': 'DYE_CORAL', 'DYE_GINGHAM_PICNIC': 'DYE_RED'}})
m(2201, 'one_apron', 'onepiece', ('onepiece', 'apron'), 24, ['DYE_SKY', 'DYE_BLUSH', 'DYE_COCOA', 'DYE_GINGHAM_PICNIC'], ('앞치마 원피스', 'Apron Dress', '围裙连衣裙', '圍裙洋裝', 'エプロンドレス'))
m(2202, 'one_gown', 'onepiece', ('onepiece', 'gown'), 30, ['DYE_LILAC', 'DYE_BLUSH', 'DYE_GOLD', 'DYE_NAVY', 'DYE_SILVER'], ('별밤 드레스', 'Starlight Gown', '星夜礼服', '星夜洋裝', '星夜のドレス'))
m(2203, 'one_raincoat', 'onepiece', ('onepiece', 'raincoat'), 20, ['DYE_LEMON', 'DYE_CORAL', 'DYE_SKY', 'DYE_DOTS_CHERRY'], ('레인코트', 'Raincoat', '雨衣', '雨衣', 'レインコート'))
m(2204, 'one_shirtdress', 'onepiece', ('onepiece', 'shirtdress'), 22, ['DYE_MINT', 'DYE_DENIM', 'DYE_CREAM', 'DYE_STRIPE_CANDY'], ('셔츠 원피스', 'Shirt Dress', '衬衫裙', '襯衫洋裝', 'シャツワンピース'))

m(2300, 'socks_ankle', 'socks', ('socks', 'ankle'), 0, ['DYE_WHITE', 'DYE_BLUSH', 'DYE_SKY', 'DYE_LEMON'], ('발목 양말', 'Ankle Socks', '短袜', '短襪', 'ショートソックス'))
m(2301, 'socks_knee', 'socks', ('socks', 'knee'), 5, ['DYE_WHITE', 'DYE_NAVY', 'DYE_BLACK', 'DYE_STRIPE_CANDY'], ('니삭스', 'Knee Socks', '及膝袜', '及膝襪', 'ハイソックス'))
m(2302, 'socks_thigh', 'socks', ('socks', 'thigh'), 7, ['DYE_BLACK', 'DYE_WHITE', 'DYE_STRIPE_CANDY', 'DYE_STRIPE_MARINE'], ('사이하이 삭스', 'Thigh-High Socks', '过膝袜', '過膝襪', 'ニーハイソックス'))
m(2303, 'socks_tights', 'socks', ('socks', 'tights'), 6, ['DYE_CHARCOAL', 'DYE_BLACK', 'DYE_COCOA', 'DYE_CREAM'], ('스타킹', 'Tights', '连裤袜', '褲襪', 'タイツ'))
m(2304, 'socks_warmers', 'socks', ('socks', 'warmers'), 6, ['DYE_CREAM', 'DYE_BLUSH', 'DYE_MINT', 'DYE_CAMEL'], ('니트 레그워머', 'Knit Leg Warmers', '针织袜套', '針織襪套', 'レッグウォーマー'))

m(1500, 'shoes_sneaker', 'shoes', ('shoes', 'sneaker'), 0, OLD + ['DYE_SKY', 'DYE_CORAL'], ('캔버스 스니커즈', 'Canvas Sneakers', '帆布鞋', '帆布鞋', 'スニーカー'))
m(1501, 'shoes_boots', 'shoes', ('shoes', 'boots'), 14, OLD + ['DYE_CAMEL', 'DYE_COCOA'], ('롱부츠', 'Tall Boots', '长筒靴', '長筒靴', 'ロングブーツ'))
m(1502, 'shoes_sandal', 'shoes', ('shoes', 'sandal'), 7, OLD + ['DYE_CAMEL'], ('스트랩 샌들', 'Strappy Sandals', '绑带凉鞋', '綁帶涼鞋', 'サンダル'))
m(1503, 'shoes_loafer', 'shoes', ('shoes', 'loafer'), 10, OLD + ['DYE_COCOA', 'DYE_BLACK'], ('로퍼', 'Loafers', '乐福鞋', '樂福鞋', 'ローファー'))
m(1504, 'shoes_maryjane', 'shoes', ('shoes', 'maryjane'), 10, ['DYE_BLACK', 'DYE_RED', 'DYE_WHITE', 'DYE_BLUSH'], ('메리제인 슈즈', 'Mary Janes', '玛丽珍鞋', '瑪麗珍鞋', 'メリージェーン'))
m(1505, 'shoes_rainboots', 'shoes', ('shoes', 'rainboots'), 11, ['DYE_LEMON', 'DYE_CORAL', 'DYE_SKY', 'DYE_MINT'], ('레인부츠', 'Rain Boots', '雨靴', '雨靴', 'レインブーツ'))
m(1506, 'shoes_flats', 'shoes', ('shoes', 'flats'), 8, ['DYE_BLUSH', 'DYE_LILAC', 'DYE_CREAM', 'DYE_GOLD'], ('발레 플랫', 'Ballet Flats', '芭蕾平底鞋', '芭蕾平底鞋', 'バレエシューズ'))

m(2400, 'head_beret', 'headwear', ('headwear', 'beret'), 12, ['DYE_RED', 'DYE_NAVY', 'DYE_CAMEL', 'DYE_BLACK'], ('베레모', 'Beret', '贝雷帽', '貝雷帽', 'ベレー帽'))
m(2401, 'head_beanie', 'headwear', ('headwear', 'beanie'), 10, ['DYE_CREAM', 'DYE_CORAL', 'DYE_MINT', 'DYE_CHARCOAL'], ('방울 비니', 'Pompom Beanie', '毛球毛线帽', '毛球毛線帽', 'ぼんぼんニット帽'))
m(2402, 'head_sunhat', 'headwear', ('headwear', 'sunhat'), 16, ['DYE_CREAM', 'DYE_CAMEL', 'DYE_WHITE'], ('리본 밀짚모자', 'Ribbon Sun Hat', '蝴蝶结草帽', '蝴蝶結草帽', 'リボン麦わら帽'),
  custom={'dye_ribbon': {'DYE_CREAM': 'DYE_SKY', 'DYE_CAMEL': 'DYE_RED', 'DYE_WHITE': 'DYE_BLUSH'}})
m(2403, 'head_catears', 'headwear', ('headwear', 'catears'), 12, ['DYE_BLACK', 'DYE_WHITE', 'DYE_CAMEL', 'DYE_PINK'], ('고양이 귀 머리띠', 'Cat Ears', '猫耳发箍', '貓耳髮箍', '猫耳カチューシャ'))
m(2404, 'head_flowers', 'headwear', ('headwear', 'flowers'), 14, [], ('들꽃 화관', 'Wildflower Crown', '野花花环', '野花花環', '花かんむり'))

m(1600, 'acc_ribbon', 'accessory', ('accessory', 'ribbon'), 6, OLD + ['DYE_BLUSH', 'DYE_DOTS_CHERRY'], ('큰 리본 핀', 'Big Bow Clip', '大蝴蝶结发夹', '大蝴蝶結髮夾', 'おおきなリボン'))
m(1601, 'acc_glasses', 'accessory', ('accessory', 'glasses'), 8, OLD + ['DYE_GOLD', 'DYE_COCOA'], ('동글 안경', 'Round Glasses', '圆框眼镜', '圓框眼鏡', 'まるメガネ'))
m(1602, 'acc_cap', 'accessory', ('accessory', 'cap'), 10, OLD + ['DYE_SKY', 'DYE_LEMON'], ('야구 모자', 'Baseball Cap', '棒球帽', '棒球帽', 'キャップ'))
m(1603, 'acc_earring', 'accessory', ('accessory', 'earring'), 4, OLD + ['DYE_GOLD', 'DYE_SILVER'], ('물방울 귀걸이', 'Drop Earrings', '水滴耳环', '水滴耳環', 'しずくピアス'))
m(1604, 'acc_scarf', 'accessory', ('accessory', 'scarf'), 9, OLD + ['DYE_CAMEL', 'DYE_PLAID_SCHOOL'], ('포근 머플러', 'Snug Scarf', '温暖围巾', '溫暖圍巾', 'ぬくぬくマフラー'))
m(1605, 'acc_necklace', 'accessory', ('accessory', 'necklace'), 7, ['DYE_PINK', 'DYE_SKY', 'DYE_GOLD', 'DYE_SILVER'], ('하트 목걸이', 'Heart Necklace', '爱心项链', '愛心項鍊', 'ハートネックレス'))
m(1606, 'acc_bag', 'accessory', ('accessory', 'bag'), 12, ['DYE_CAMEL', 'DYE_BLUSH', 'DYE_MINT', 'DYE_COCOA'], ('미니 숄더백', 'Mini Bag', '迷你斜挎包', '迷你斜背包', 'ミニショルダー'))

m(1700, 'obj_cat', 'object', ('object', 'cat'), 15, [], ('치즈 고양이', 'Ginger Kitty', '橘猫', '橘貓', '茶トラねこ'), pos=(-230, -380))
m(1701, 'obj_plant', 'object', ('object', 'plant'), 6, [], ('작은 화분', 'Houseplant', '小盆栽', '小盆栽', '観葉植物'), pos=(230, -360))
m(1702, 'obj_balloon', 'object', ('object', 'balloon'), 5, [], ('분홍 풍선', 'Pink Balloon', '粉色气球', '粉紅氣球', 'ピンクの風船'), pos=(220, 120))
m(1703, 'obj_star', 'object', ('object', 'star'), 0, [], ('반짝 별', 'Twinkle Star', '闪闪星星', '閃閃星星', 'きらきらスター'), pos=(-220, 260))
m(1704, 'obj_teddy', 'object', ('object', 'teddy'), 14, [], ('곰인형', 'Teddy Bear', '泰迪熊', '泰迪熊', 'テディベア'), pos=(-220, -360))
m(1705, 'obj_heart', 'object', ('object', 'heart'), 3, [], ('몽글 하트', 'Puffy Heart', '软萌爱心', '軟萌愛心', 'ぷっくりハート'), pos=(220, 300))
m(1706, 'obj_cupcake', 'object', ('object', 'cupcake'), 8, [], ('체리 컵케이크', 'Cherry Cupcake', '樱桃纸杯蛋糕', '櫻桃杯子蛋糕', 'カップケーキ'), pos=(230, -400))

m(1800, 'msg_round', 'message', ('bubble', 'round'), 0, [], ('동글 말풍선', 'Round Bubble', '圆圆气泡', '圓圓泡泡', 'まるふきだし'), pos=(160, 380))
m(1801, 'msg_cloud', 'message', ('bubble', 'cloud'), 6, [], ('구름 말풍선', 'Thought Cloud', '云朵气泡', '雲朵泡泡', 'もくもくふきだし'), pos=(160, 380))
m(1802, 'msg_note', 'message', ('bubble', 'note'), 5, [], ('메모지 말풍선', 'Sticky Note', '便利贴', '便利貼', 'ふせんメモ'), pos=(-160, 380))
m(1803, 'msg_shout', 'message', ('bubble', 'shout'), 8, [], ('외침 말풍선', 'Shout Bubble', '大喊气泡', '大喊泡泡', 'さけびふきだし'), pos=(160, 400))

m(3000, 'bg_room', 'backdrop', ('backdrop', 'room'), 0, [], ('아늑한 방', 'Cozy Room', '温馨房间', '溫馨房間', 'マイルーム'))
m(3001, 'bg_bedroom_night', 'backdrop', ('backdrop', 'bedroom_night'), 14, [], ('밤의 침실', 'Bedroom at Night', '夜晚卧室', '夜晚臥室', '夜の寝室'))
m(3002, 'bg_cafe', 'backdrop', ('backdrop', 'cafe'), 16, [], ('모퉁이 카페', 'Corner Cafe', '街角咖啡馆', '街角咖啡廳', 'カフェ'))
m(3003, 'bg_park', 'backdrop', ('backdrop', 'park'), 0, [], ('햇살 공원', 'Sunny Park', '阳光公园', '陽光公園', '公園'))
m(3004, 'bg_beach', 'backdrop', ('backdrop', 'beach'), 18, [], ('여름 해변', 'Summer Beach', '夏日海滩', '夏日海灘', 'ビーチ'))
m(3005, 'bg_stage', 'backdrop', ('backdrop', 'stage'), 20, [], ('반짝 무대', 'Spotlight Stage', '闪亮舞台', '閃亮舞台', 'ステージ'))
m(3006, 'bg_classroom', 'backdrop', ('backdrop', 'classroom'), 12, [], ('우리 교실', 'Classroom', '教室', '教室', '教室'))
m(3007, 'bg_starry_sky', 'backdrop', ('backdrop', 'starry_sky'), 0, [], ('별빛 하늘', 'Starry Sky', '星空', '星空', '星空'))
m(3008, 'bg_garden', 'backdrop', ('backdrop', 'garden'), 16, [], ('장미 정원', 'Rose Garden', '玫瑰花园', '玫瑰花園', 'バラの庭'))
m(3009, 'bg_snow_town', 'backdrop', ('backdrop', 'snow_town'), 18, [], ('눈 오는 마을', 'Snowy Town', '雪之小镇', '雪之小鎮', '雪の町'))

# ---- more to wear (the second wardrobe) ----
W_, K_, N_, R_, CR, BL, SK, MI, LE, LI, CO, CH, DE, CA, CC, OL, GO, SI = (
    'DYE_WHITE', 'DYE_BLACK', 'DYE_NAVY', 'DYE_RED', 'DYE_CREAM', 'DYE_BLUSH', 'DYE_SKY', 'DYE_MINT', 'DYE_LEMON',
    'DYE_LILAC', 'DYE_CORAL', 'DYE_CHARCOAL', 'DYE_DENIM', 'DYE_CAMEL', 'DYE_COCOA', 'DYE_OLIVE', 'DYE_GOLD', 'DYE_SILVER')
SA, PE, BE, MU, PW, BU, PK = 'DYE_SAGE', 'DYE_PEACH', 'DYE_BERRY', 'DYE_MUSTARD', 'DYE_PERIWINKLE', 'DYE_BURGUNDY', 'DYE_PINK'

m(1309, 'top_tank', 'top', ('top', 'tank'), 0, [W_, K_, SA, PE, BE], ('민소매 탑', 'Tank Top', '背心', '背心', 'タンクトップ'))
m(1310, 'top_longsleeve', 'top', ('top', 'longsleeve'), 0, [W_, N_, MU, PW, 'DYE_STRIPE_MARINE'], ('긴팔 티', 'Long-Sleeve Tee', '长袖T恤', '長袖T恤', 'ロンT'))
m(1311, 'top_turtleneck', 'top', ('top', 'turtleneck'), 18, [CR, CH, BU, CA], ('터틀넥 니트', 'Turtleneck', '高领毛衣', '高領毛衣', 'タートルネック'))
m(1312, 'top_cardigan', 'top', ('top', 'cardigan'), 16, [BL, MI, LE, LI, N_], ('단추 가디건', 'Button Cardigan', '开衫', '開襟衫', 'カーディガン'))
m(1313, 'top_puff_blouse', 'top', ('top', 'puff_blouse'), 18, [W_, BL, SK, 'DYE_GINGHAM_LEMON'], ('퍼프 블라우스', 'Puff-Sleeve Blouse', '泡泡袖衬衫', '泡泡袖襯衫', 'パフスリーブ'))
m(1314, 'top_polo', 'top', ('top', 'polo'), 12, [W_, N_, MI, CO], ('카라 티셔츠', 'Polo Shirt', 'POLO衫', 'POLO衫', 'ポロシャツ'))
m(1315, 'top_sweater_vest', 'top', ('top', 'sweater_vest'), 20, [N_, CA, SA, BU], ('니트 조끼', 'Sweater Vest', '针织马甲', '針織背心', 'ニットベスト'))
m(1316, 'top_sweatshirt', 'top', ('top', 'sweatshirt'), 0, [CH, SK, BL, OL], ('하트 맨투맨', 'Heart Sweatshirt', '爱心卫衣', '愛心大學T', 'ハートスウェット'))
m(1317, 'top_denim_jacket', 'top', ('top', 'denim_jacket'), 24, [DE, N_, W_, K_], ('청재킷', 'Denim Jacket', '牛仔外套', '牛仔外套', 'デニムジャケット'))
m(1318, 'top_peplum', 'top', ('top', 'peplum'), 16, [CO, PW, CR, 'DYE_HEARTS_BLUSH'], ('페플럼 블라우스', 'Peplum Top', '荷叶边上衣', '荷葉邊上衣', 'ペプラムトップス'))
m(1319, 'top_raglan', 'top', ('top', 'raglan'), 10, [W_, CR, SK, LE], ('야구 티셔츠', 'Raglan Tee', '插肩T恤', '插肩T恤', 'ラグランT'),
  custom={'dye_sleeve': {W_: N_, CR: BU, SK: W_, LE: CH}})
m(1320, 'top_bomber', 'top', ('top', 'bomber'), 22, [OL, K_, BL, N_], ('항공 점퍼', 'Bomber Jacket', '飞行员夹克', '飛行員夾克', 'ブルゾン'))
m(1321, 'top_off_shoulder', 'top', ('top', 'off_shoulder'), 14, [W_, BL, LE, SK], ('오프숄더 탑', 'Off-Shoulder Top', '一字肩上衣', '一字領上衣', 'オフショル'))

m(1409, 'bottom_cargo', 'bottom', ('bottom', 'cargo'), 16, [OL, CA, CH, CR], ('카고 팬츠', 'Cargo Pants', '工装裤', '工作褲', 'カーゴパンツ'))
m(1410, 'bottom_culottes', 'bottom', ('bottom', 'culottes'), 14, [CR, SA, MU, N_], ('퀼로트', 'Culottes', '裙裤', '褲裙', 'キュロット'))
m(1411, 'bottom_mini', 'bottom', ('bottom', 'mini'), 0, [K_, BE, SK, LE, 'DYE_PLAID_SCHOOL'], ('미니스커트', 'Mini Skirt', '迷你裙', '迷你裙', 'ミニスカート'))
m(1412, 'bottom_denim_skirt', 'bottom', ('bottom', 'denim_skirt'), 12, [DE, N_, W_, K_], ('데님 스커트', 'Denim Skirt', '牛仔短裙', '牛仔短裙', 'デニムスカート'))
m(1413, 'bottom_tiered', 'bottom', ('bottom', 'tiered'), 16, [CR, BL, SA, 'DYE_FLORAL_MEADOW'], ('캉캉 스커트', 'Tiered Skirt', '蛋糕裙', '蛋糕裙', 'ティアード'))
m(1414, 'bottom_bike_shorts', 'bottom', ('bottom', 'bike_shorts'), 6, [K_, CH, PW, BE], ('바이커 쇼츠', 'Bike Shorts', '骑行短裤', '自行車短褲', 'バイカーパンツ'))
m(1415, 'bottom_joggers', 'bottom', ('bottom', 'joggers'), 0, [CH, CR, SA, BL], ('조거 팬츠', 'Joggers', '束脚运动裤', '縮口運動褲', 'ジョガーパンツ'))
m(1416, 'bottom_flare_pants', 'bottom', ('bottom', 'flare_pants'), 18, [DE, CR, BU, K_], ('부츠컷 팬츠', 'Flared Pants', '喇叭裤', '喇叭褲', 'フレアパンツ'))
m(1417, 'bottom_pencil', 'bottom', ('bottom', 'pencil'), 14, [K_, N_, CA, BU], ('펜슬 스커트', 'Pencil Skirt', '铅笔裙', '窄裙', 'タイトスカート'))
m(1418, 'bottom_bubble', 'bottom', ('bottom', 'bubble'), 14, [BL, LI, MI, 'DYE_DOTS_CHERRY'], ('벌룬 스커트', 'Bubble Skirt', '花苞裙', '花苞裙', 'バルーンスカート'))

m(2205, 'one_pinafore', 'onepiece', ('onepiece', 'pinafore'), 20, [N_, BU, CA, 'DYE_PLAID_SCHOOL'], ('점퍼스커트', 'Pinafore Dress', '背带裙', '吊帶裙', 'ジャンスカ'))
m(2206, 'one_party', 'onepiece', ('onepiece', 'party'), 26, [BL, SK, LI, GO, 'DYE_STARS_NIGHT'], ('파티 드레스', 'Party Dress', '派对礼服', '派對禮服', 'パーティードレス'))
m(2207, 'one_maxi', 'onepiece', ('onepiece', 'maxi'), 22, [SA, PE, CR, 'DYE_FLORAL_MEADOW'], ('맥시 원피스', 'Maxi Dress', '长款连衣裙', '長版洋裝', 'マキシワンピ'))
m(2208, 'one_jumpsuit', 'onepiece', ('onepiece', 'jumpsuit'), 24, [OL, DE, K_, CO], ('점프슈트', 'Jumpsuit', '连体裤', '連身褲', 'ジャンプスーツ'))
m(2209, 'one_tennis', 'onepiece', ('onepiece', 'tennis'), 18, [W_, SK, BL, MI], ('테니스 원피스', 'Tennis Dress', '网球裙', '網球洋裝', 'テニスワンピ'))
m(2210, 'one_sweater_dress', 'onepiece', ('onepiece', 'sweater_dress'), 0, [CR, CA, CH, BU], ('니트 원피스', 'Sweater Dress', '毛衣裙', '毛衣洋裝', 'ニットワンピ'))
m(2211, 'one_ballerina', 'onepiece', ('onepiece', 'ballerina'), 26, [BL, W_, LI, SK], ('발레리나 드레스', 'Ballerina Dress', '芭蕾舞裙', '芭蕾舞裙', 'バレエドレス'))
m(2212, 'one_overall_dress', 'onepiece', ('onepiece', 'overall_dress'), 20, [DE, MU, BL, K_], ('멜빵 원피스', 'Overall Dress', '背带连衣裙', '吊帶洋裝', 'サロペスカート'))

m(2305, 'socks_frill', 'socks', ('socks', 'frill'), 0, [W_, BL, LE, SK], ('프릴 양말', 'Frilly Socks', '花边袜', '花邊襪', 'フリルソックス'))
m(2306, 'socks_crew', 'socks', ('socks', 'crew'), 0, [W_, K_, CH, MU], ('크루 삭스', 'Crew Socks', '中筒袜', '中筒襪', 'クルーソックス'))
m(2307, 'socks_bow_knee', 'socks', ('socks', 'bow_knee'), 8, [W_, K_, N_, BL], ('리본 니삭스', 'Bow Knee Socks', '蝴蝶结及膝袜', '蝴蝶結及膝襪', 'リボンハイソ'))
m(2308, 'socks_slouch', 'socks', ('socks', 'slouch'), 6, [W_, CR, BL, LI], ('루즈삭스', 'Slouch Socks', '堆堆袜', '堆堆襪', 'ルーズソックス'))
m(2309, 'socks_sheer', 'socks', ('socks', 'sheer'), 7, [K_, CC, CR, N_], ('시스루 스타킹', 'Sheer Tights', '透肤丝袜', '透膚絲襪', 'シアータイツ'))

m(1507, 'shoes_hightop', 'shoes', ('shoes', 'hightop'), 0, [R_, N_, K_, MI, LE], ('하이탑 스니커즈', 'High-Top Sneakers', '高帮帆布鞋', '高筒帆布鞋', 'ハイカット'))
m(1508, 'shoes_platform', 'shoes', ('shoes', 'platform'), 14, [K_, W_, BL, LI], ('통굽 샌들', 'Platform Sandals', '厚底凉鞋', '厚底涼鞋', '厚底サンダル'))
m(1509, 'shoes_ankle_boots', 'shoes', ('shoes', 'ankle_boots'), 16, [CA, CC, K_, BU], ('앵클부츠', 'Ankle Boots', '短靴', '短靴', 'ショートブーツ'))
m(1510, 'shoes_pumps', 'shoes', ('shoes', 'pumps'), 14, [K_, R_, BL, CR], ('리본 펌프스', 'Bow Pumps', '蝴蝶结浅口鞋', '蝴蝶結包鞋', 'リボンパンプス'))
m(1511, 'shoes_slippers', 'shoes', ('shoes', 'slippers'), 0, [W_, BL, SK, CR], ('토끼 슬리퍼', 'Bunny Slippers', '兔兔拖鞋', '兔兔拖鞋', 'うさぎスリッパ'))
m(1512, 'shoes_snow_boots', 'shoes', ('shoes', 'snow_boots'), 16, [CA, CR, BL, CH], ('털 부츠', 'Snow Boots', '雪地靴', '雪靴', 'ムートンブーツ'))
m(1513, 'shoes_saddle', 'shoes', ('shoes', 'saddle'), 12, [K_, N_, CC, BU], ('새들 슈즈', 'Saddle Shoes', '马鞍鞋', '馬鞍鞋', 'サドルシューズ'))

m(2405, 'head_bunny_ears', 'headwear', ('headwear', 'bunny_ears'), 12, [W_, K_, BL, CA], ('토끼 귀 머리띠', 'Bunny Ears', '兔耳发箍', '兔耳髮箍', 'うさ耳'))
m(2406, 'head_bucket', 'headwear', ('headwear', 'bucket'), 12, [CR, DE, OL, 'DYE_GINGHAM_LEMON'], ('벙거지 모자', 'Bucket Hat', '渔夫帽', '漁夫帽', 'バケットハット'))
m(2407, 'head_tiara', 'headwear', ('headwear', 'tiara'), 22, [SK, PK, LI, MI], ('반짝 티아라', 'Sparkle Tiara', '闪耀皇冠', '閃耀后冠', 'ティアラ'))
m(2408, 'head_bow_band', 'headwear', ('headwear', 'bow_band'), 0, [R_, K_, BL, SK, 'DYE_DOTS_CHERRY'], ('리본 머리띠', 'Bow Headband', '蝴蝶结发箍', '蝴蝶結髮箍', 'リボンカチュ'))
m(2409, 'head_witch', 'headwear', ('headwear', 'witch'), 18, [K_, LI, N_, BU], ('마녀 모자', 'Witch Hat', '魔女帽', '魔女帽', '魔女の帽子'))
m(2410, 'head_bear_ears', 'headwear', ('headwear', 'bear_ears'), 12, [CC, CA, W_, K_], ('곰 귀 머리띠', 'Bear Ears', '小熊耳发箍', '小熊耳髮箍', 'くま耳'))
m(2411, 'head_earmuffs', 'headwear', ('headwear', 'earmuffs'), 10, [CR, BL, SK, CA], ('귀마개', 'Earmuffs', '耳罩', '耳罩', 'イヤーマフ'))
m(2412, 'head_crown', 'headwear', ('headwear', 'crown'), 24, [GO, SI, PK, SK], ('작은 왕관', 'Little Crown', '小王冠', '小王冠', 'ミニクラウン'))
m(2413, 'head_boater', 'headwear', ('headwear', 'boater'), 16, [CA, CR, W_], ('보터 모자', 'Straw Boater', '平顶草帽', '平頂草帽', 'カンカン帽'),
  custom={'dye_ribbon': {CA: N_, CR: R_, W_: K_}})

m(1607, 'acc_star_clip', 'accessory', ('accessory', 'star_clip'), 0, [GO, LE, SK, PK], ('별 헤어핀', 'Star Clips', '星星发夹', '星星髮夾', '星のヘアピン'))
m(1608, 'acc_pearls', 'accessory', ('accessory', 'pearls'), 14, [], ('진주 목걸이', 'Pearl Necklace', '珍珠项链', '珍珠項鍊', 'パールネックレス'))
m(1609, 'acc_choker', 'accessory', ('accessory', 'choker'), 8, [K_, BL, N_, CR], ('초커', 'Choker', '颈链', '頸鍊', 'チョーカー'))
m(1610, 'acc_sunglasses', 'accessory', ('accessory', 'sunglasses'), 12, [K_, PK, W_, GO], ('하트 선글라스', 'Heart Sunglasses', '爱心墨镜', '愛心墨鏡', 'ハートサングラス'))
m(1611, 'acc_bangles', 'accessory', ('accessory', 'bangles'), 6, [GO, SI, PK, MI], ('팔찌', 'Bangles', '手镯', '手鐲', 'バングル'))
m(1612, 'acc_bowtie', 'accessory', ('accessory', 'bowtie'), 6, [R_, N_, K_, 'DYE_PLAID_SCHOOL'], ('나비넥타이', 'Bow Tie', '领结', '領結', '蝶ネクタイ'))
m(1613, 'acc_flower_pin', 'accessory', ('accessory', 'flower_pin'), 8, [PK, W_, LE, LI], ('꽃 헤어핀', 'Flower Pin', '花朵发夹', '花朵髮夾', '花のヘアピン'))
m(1614, 'acc_tote', 'accessory', ('accessory', 'tote'), 14, [CR, CA, MI, DE], ('에코백', 'Tote Bag', '帆布包', '帆布包', 'トートバッグ'))

m(1707, 'obj_bunny', 'object', ('object', 'bunny'), 14, [], ('토끼 인형', 'Bunny Plush', '兔子玩偶', '兔子玩偶', 'うさぎ人形'), pos=(-220, -360))
m(1708, 'obj_bouquet', 'object', ('object', 'bouquet'), 10, [], ('꽃다발', 'Bouquet', '花束', '花束', '花束'), pos=(230, -300))
m(1709, 'obj_icecream', 'object', ('object', 'icecream'), 0, [], ('아이스크림', 'Ice Cream', '冰淇淋', '冰淇淋', 'アイスクリーム'), pos=(230, -200))
m(1710, 'obj_umbrella', 'object', ('object', 'umbrella'), 12, [], ('우산', 'Umbrella', '雨伞', '雨傘', 'かさ'), pos=(-230, 100))
m(1711, 'obj_gift', 'object', ('object', 'gift'), 8, [], ('선물', 'Present', '礼物', '禮物', 'プレゼント'), pos=(220, -420))
m(1712, 'obj_duck', 'object', ('object', 'duck'), 0, [], ('고무 오리', 'Rubber Duck', '小黄鸭', '小黃鴨', 'アヒル'), pos=(-230, -440))
m(1713, 'obj_rainbow', 'object', ('object', 'rainbow'), 10, [], ('무지개', 'Rainbow', '彩虹', '彩虹', 'にじ'), pos=(-170, 400))
m(1714, 'obj_donut', 'object', ('object', 'donut'), 6, [], ('도넛', 'Donut', '甜甜圈', '甜甜圈', 'ドーナツ'), pos=(230, 200))

m(1804, 'msg_heart', 'message', ('bubble', 'heart'), 6, [], ('하트 말풍선', 'Heart Bubble', '爱心气泡', '愛心泡泡', 'ハートふきだし'), pos=(160, 380))
m(1805, 'msg_box', 'message', ('bubble', 'box'), 0, [], ('네모 말풍선', 'Square Bubble', '方形气泡', '方形泡泡', 'しかくふきだし'), pos=(-160, 380))
m(1806, 'msg_whisper', 'message', ('bubble', 'whisper'), 5, [], ('속삭임 말풍선', 'Whisper Bubble', '悄悄话气泡', '悄悄話泡泡', 'ひそひそふきだし'), pos=(160, 380))

SKINS = [  # append only: records store the index
    ('SKIN_PORCELAIN', (1.0, 0.93, 0.88), ('새하얀 피부', 'Fair', '白皙', '白皙', '色白')),
    ('SKIN_LIGHT', (0.98, 0.86, 0.76), ('밝은 피부', 'Light', '浅肤色', '淺膚色', '明るい肌')),
    ('SKIN_TAN', (0.87, 0.69, 0.55), ('구릿빛 피부', 'Tan', '小麦色', '小麥色', '小麦色')),
    ('SKIN_BROWN', (0.65, 0.47, 0.35), ('갈색 피부', 'Brown', '棕色', '棕色', '褐色')),
    ('SKIN_DEEP', (0.42, 0.29, 0.21), ('진갈색 피부', 'Dark Brown', '深棕色', '深棕色', '濃い褐色')),
    ('SKIN_ROSY', (0.99, 0.88, 0.84), ('분홍빛 피부', 'Rosy', '粉润', '粉潤', 'ピンクの肌')),
    ('SKIN_GOLDEN', (0.93, 0.78, 0.62), ('황금빛 피부', 'Golden', '暖金色', '暖金色', '黄みの肌')),
    ('SKIN_CARAMEL', (0.76, 0.56, 0.41), ('연갈색 피부', 'Light Brown', '浅棕色', '淺棕色', '明るい褐色')),
    ('SKIN_EBONY', (0.34, 0.23, 0.17), ('짙은 갈색 피부', 'Deepest Brown', '深咖色', '深咖色', 'とても濃い褐色')),
]

# The dye a model wears until the player picks one (an index into its sets; the sets' order is
# what stored dye choices refer to, so it never changes). Models not listed start in set 0.
DEFAULT_DYE = {'top_tee': 3, 'bottom_shorts': 3, 'shoes_sneaker': 4, 'socks_ankle': 0}
