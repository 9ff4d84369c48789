#!/usr/bin/env python3
"""Appends the demo catalogue of store s1 to testing/seed: products p16-p48
(with p1-p12 and the order form's p61-p63, s1 holds 48 products of every status and type, stocks 0-200 with and
without "initialStock", discounts, SKUs, photos and three categories), the
categories c1-c3 and the second store owned by the demo user (s6).

Entries already present (by id) are left as they are, so running it again
changes nothing."""
import json
import pathlib

SEED = pathlib.Path(__file__).resolve().parent.parent / "seed"
PICTURES = "http://127.0.0.1:3333/api/v1/__pictures/u/products/product-{}.png"

NAMES = [
    "Foulard en soie", "Sac en cuir", "Babouches cousues", "Bague en argent", "Plateau en cuivre",
    "Coussin tissé", "Lampe en laiton", "Couffin en palmier", "Bracelet kabyle", "Gandoura en lin",
    "Thé à la menthe", "Épices ras el hanout", "Henné naturel", "Khôl traditionnel", "Eau de fleur d'oranger",
    "Confiture de figues", "Couscous artisanal", "Huile d'olive vierge", "Amandes grillées", "Nougat aux noix",
    "Cours de calligraphie", "Atelier de tissage", "Livre de cuisine", "Guide de voyage", "Affiche Casbah",
    "Carte cadeau", "Coffret cadeau", "Plat ciselé", "Vase en céramique", "Tajine en terre",
    "Panier tressé", "Châle en laine", "Ceinture en cuir",
]
STATUSES = ["published", "draft", "archived", "unlisted"]
TYPES = ["physical", "physical", "digital", "service"]
# Stocks over 0-200; every third product keeps the default initial stock (no key).
STOCKS = [0, 5, 12, 19, 20, 30, 45, 60, 75, 90, 110, 120, 150, 200, 8, 35, 55, 70, 95, 130,
          160, 180, 3, 25, 40, 65, 85, 100, 140, 170, 190, 15, 50]
INITIAL = [None, 100, 10, None, 100, None, 50, None, 100, 150, None, 120, None, None, 40, 70,
           None, 140, 100, "beaucoup", None, 200, 10, None, 50, None, 100, 100, None, 200, 200, None, 60]
CATEGORIES = [
    {"id": "c1", "name": "Mode"},
    {"id": "c2", "name": "Maison"},
    {"id": "c3", "name": "Épicerie fine"},
]


def slugify(name):
    table = str.maketrans("àâäéèêëîïôöùûüçÉ'", "aaaeeeeiioouuucE-")
    out = []
    for ch in name.translate(table).lower():
        out.append(ch if ch.isalnum() else "-")
    return "-".join(part for part in "".join(out).split("-") if part)


def products():
    made = []
    for i, name in enumerate(NAMES):
        number = 16 + i
        slug = slugify(name)
        # The picker's tests search "ro" over names, SKUs and slugs.
        assert "ro" not in name.lower() and "ro" not in slug, name
        category = CATEGORIES[i % 3]
        price = 800 + (i * 350) % 5200
        item = {
            "id": f"p{number}",
            "createdAt": f"2025-{1 + i % 12:02d}-{1 + (i * 3) % 27:02d}T09:{i % 60:02d}:00.000Z",
            "updatedAt": "2025-12-01T10:00:00.000Z",
            "slug": slug,
            "name": name,
            "photoUrl": PICTURES.format(1 + i % 6) if i % 5 != 4 else None,
            "media": [],
            "storeId": "s1",
            "categoryId": category["id"],
            "category": {"name": category["name"]},
            "price": price,
            "discount": [0, 250, 500, None][i % 4],
            "stock": STOCKS[i],
            "sku": f"P-DEMO{number:04d}" if i % 7 != 6 else None,
            "description": "Fait main en Algérie." if i % 2 == 0 else None,
            "status": STATUSES[i % 4],
            "type": TYPES[i % 4],
            "sold": (i * 7) % 40,
            "views": 20 + i * 11,
            "metadata": {} if INITIAL[i] is None else {"initialStock": INITIAL[i]},
        }
        made.append({k: v for k, v in item.items() if v is not None})
    return made


def second_store():
    return {
        "id": "s6",
        "name": "Atelier Nour",
        "slug": "atelier-nour",
        "userId": "u1",
        "createdAt": "2025-02-01T09:00:00.000Z",
        "updatedAt": "2025-06-01T09:00:00.000Z",
        "verifiedAt": None,
        "members": {},
    }


def append(name, entries):
    path = SEED / name
    current = json.loads(path.read_text(encoding="utf-8")) if path.exists() else []
    known = {entry["id"] for entry in current}
    current.extend(entry for entry in entries if entry["id"] not in known)
    path.write_text(json.dumps(current, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


if __name__ == "__main__":
    append("products.json", products())
    append("categories.json", [
        {**c, "storeId": "s1", "createdAt": "2025-01-01T09:00:00.000Z", "updatedAt": "2025-01-01T09:00:00.000Z"}
        for c in CATEGORIES
    ])
    append("stores.json", [second_store()])
