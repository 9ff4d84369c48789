#!/usr/bin/env python3
"""Adds the analytics demo data to testing/seed/: orders o3100-o3139 of store s1
over the 30 days before 2026-12-15 (three confirmers, every status, a spread of
wilayas, tags), the confirmers u14 and u15 as members of s1, s1's country and
custom tags, and the costs and viewing figures of products p1-p3.

Idempotent and deterministic: run it again after the other seed tools.
    python3 testing/seed_tools/add_analytics_seed.py
"""
import json
import random
from datetime import datetime, timedelta, timezone
from pathlib import Path

SEED = Path(__file__).resolve().parent.parent / "seed"
rng = random.Random(52)
END = datetime(2026, 12, 15, 17, 0, tzinfo=timezone.utc)
STATUSES = ["draft", "pending", "review", "accepted", "processing", "completed", "cancelled"]
WEIGHTS = [1, 3, 2, 3, 3, 6, 2]
WILAYAS = ["16", "16", "16", "31", "31", "25", "9", "19", "5", "13", "6", "15", "23", "35"]
PRODUCTS = [("p1", "Robe kabyle", 6500), ("p2", "Burnous", 12000), ("p3", "Tapis berbère", 18000)]
COSTS = {"p1": 3900, "p2": 7800, "p3": 11500}
VIEWS = {"p1": {"today": 18, "yesterday": 41, "week": 236, "month": 910},
         "p2": {"today": 9, "yesterday": 22, "week": 131, "month": 544},
         "p3": {"today": 4, "yesterday": 11, "week": 73, "month": 302}}
CONFIRMERS = ["u1", "u14", "u14", "u15", "u15", "u15"]
TAGS = [{"userId": "u1", "name": "VIP", "note": None, "color": 0xFFFFB300},
        {"userId": "u1", "name": "Urgent", "note": "Livrer en priorité", "color": 0xFFE53935}]
FIRST = ["Amine", "Sara", "Lina", "Karim", "Nour", "Walid", "Meriem", "Imane", "Bilal", "Rania"]
LAST = ["Benali", "Haddad", "Meziane", "Kaci", "Saidi", "Ferhat", "Amrani"]


def iso(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%S.000Z")


def load(name):
    return json.loads((SEED / name).read_text(encoding="utf-8"))


def save(name, items):
    (SEED / name).write_text(json.dumps(items, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


def orders():
    made = []
    for i in range(40):
        number = 3100 + i
        created = END - timedelta(days=i * 29 / 39, hours=rng.randint(0, 9), minutes=rng.randint(0, 59))
        status = rng.choices(STATUSES, WEIGHTS)[0]
        confirmer = CONFIRMERS[i % len(CONFIRMERS)]
        product = PRODUCTS[i % 3] if i % 4 else PRODUCTS[0]
        quantity = 1 + (i % 3 == 0)
        subtotal = product[2] * quantity
        first, last = rng.choice(FIRST), rng.choice(LAST)
        metadata = {"history": [{"createdAt": iso(created + timedelta(hours=2)), "status": status,
                                 "deliveryStatus": "pending", "paymentStatus": "unpaid",
                                 "message": "Status changed", "code": "order.status", "userId": confirmer}]}
        if i % 5 == 0:
            metadata["customOrderTagHistories"] = [{"userId": confirmer, "tag": TAGS[i % 2], "note": None,
                                                    "createdAt": iso(created + timedelta(minutes=30))}]
        made.append({
            "id": "o%d" % number,
            "createdAt": iso(created),
            "updatedAt": iso(created + timedelta(hours=3)),
            "metadata": metadata,
            "customerName": "%s %s" % (first, last),
            "customerPhone": "0%d%08d" % (rng.choice([5, 6, 7]), rng.randint(0, 99999999)),
            "customerEmail": "%s.%s@example.dz" % (first.lower(), last.lower()),
            "shippingAddress": "%d rue des Jasmins" % (i + 3),
            "shippingCity": "1",
            "shippingState": WILAYAS[i % len(WILAYAS)],
            "shippingCountry": "DZ",
            "shippingType": "home",
            "tags": [],
            "items": [{"productId": product[0], "productName": product[1], "quantity": quantity,
                       "price": product[2], "discount": 0}],
            "subtotal": subtotal,
            "shippingPrice": 600,
            "total": subtotal + 600,
            "calculatedTotal": subtotal + 600,
            "discount": 0,
            "storeId": "s1",
            "source": "direct",
            "confirmerId": confirmer,
            "status": status,
            "paymentStatus": "unpaid",
            "deliveryStatus": "pending",
            "customStatus": None,
        })
    return made


def member(user_id, name):
    return {"userId": user_id, "name": name, "role": "confermer", "acceptedAt": "2026-10-01T09:00:00.000Z",
            "expiredAt": None, "createdAt": "2026-10-01T09:00:00.000Z", "active": True, "metadata": {},
            "scopes": ["orders"]}


def main():
    all_orders = [o for o in load("orders.json") if not (o["id"].startswith("o31") and len(o["id"]) == 5)]
    save("orders.json", all_orders + orders())

    users = [u for u in load("users.json") if u["id"] not in ("u14", "u15")]
    template = next(u for u in users if u["id"] == "u3")
    for user_id, name, email in (("u14", "Nadia Confirmer", "nadia@selvo.dz"),
                                 ("u15", "Rachid Confirmer", "rachid@selvo.dz")):
        user = dict(template)
        user.update({"id": user_id, "name": name, "email": email})
        users.append(user)
    save("users.json", users)

    stores = load("stores.json")
    for store in stores:
        if store["id"] == "s1":
            store["members"] = {"u14": member("u14", "Nadia Confirmer"), "u15": member("u15", "Rachid Confirmer")}
            store["configs"] = {"currencies": [{"code": "DZD", "symbol": "DA", "precision": 2, "rate": 1.0}],
                                "selectedCurrency": "DZD", "selectedCountry": "DZ"}
            store.setdefault("metadata", {})["customOrderTags"] = TAGS
    save("stores.json", stores)

    products = load("products.json")
    for product in products:
        if product["id"] in COSTS:
            product["cost"] = COSTS[product["id"]]
            product["reportViews"] = VIEWS[product["id"]]
    save("products.json", products)


if __name__ == "__main__":
    main()
