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
    # pattern sets: the print is in the sprite, so the colour stays white
    'DYE_STRIPE_MARINE': ((1, 1, 1), ('마린 스트라이프', 'Marine Stripe', '海军条纹', '海軍條紋', 'マリンボーダー')),
    'DYE_STRIPE_CANDY': ((1, 1, 1), ('캔디 스트라이프', 'Candy Stripe', '糖果条纹', '糖果條紋', 'キャンディストライプ')),
    'DYE_DOTS_CHERRY': ((1, 1, 1), ('체리 도트', 'Cherry Dots', '樱桃波点', '櫻桃圓點', 'チェリードット')),
    'DYE_GINGHAM_PICNIC': ((1, 1, 1), ('피크닉 깅엄', 'Picnic Gingham', '野餐格纹', '野餐格紋', 'ピクニックギンガム')),
    'DYE_FLORAL_MEADOW': ((1, 1, 1), ('들꽃 플로럴', 'Meadow Floral', '田园碎花', '田園碎花', '野の花柄')),
    'DYE_PLAID_SCHOOL': ((1, 1, 1), ('스쿨 체크', 'School Plaid', '学院格纹', '學院格紋', 'スクールチェック')),
}

# pattern name -> (kind, ground colour, print colour)
PATTERNS = {
    'DYE_STRIPE_MARINE': ('stripe', '#fbfaf6', '#4a5d8f'),
    'DYE_STRIPE_CANDY': ('stripe', '#fff4f6', '#f4a3b8'),
    'DYE_DOTS_CHERRY': ('dots', '#e9666e', '#fff6f0'),
    'DYE_GINGHAM_PICNIC': ('gingham', '#fffaf4', '#e35d66'),
    'DYE_FLORAL_MEADOW': ('floral', '#cdeedd', '#fffdf5'),
    'DYE_PLAID_SCHOOL': ('plaid', '#56628f', '#2f3658'),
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
