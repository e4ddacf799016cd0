{"standin": {"mode": "ok", "version": "19.5.303"}}
