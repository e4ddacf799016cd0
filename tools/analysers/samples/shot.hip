{"standin": {"mode": "ok"}}
