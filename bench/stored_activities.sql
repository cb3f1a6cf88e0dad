-- The stored activities of the list benchmarks: `:count` rows, one every seven hours from 2012 on, in a
-- realistic mix. Strava rows with names in several languages, some tags, commute flags; Garmin rows with
-- load, heart rate and zones; a few rows with hardly anything.
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < :count)
INSERT INTO activity (id, start_local, sport_type, name, distance_m, moving_time_s, elapsed_time_s,
  elevation_gain_m, avg_speed_mps, max_speed_mps, avg_cadence, relative_effort, calories, is_commute,
  is_trainer, tags_json, source, training_load, avg_hr, max_hr, hr_zones_json)
SELECT
  CASE WHEN i % 3 = 0 THEN 'garmin:' || (9000000000 + i) ELSE 'strava:' || (100000000 + i) END,
  strftime('%Y-%m-%dT%H:%M:%S', '2012-01-01 06:15', '+' || (i * 7) || ' hours'),
  CASE i % 4 WHEN 0 THEN 'Ride' WHEN 1 THEN 'Run' WHEN 2 THEN 'Run' ELSE 'VirtualRide' END,
  CASE i % 5 WHEN 0 THEN 'Morning Run' WHEN 1 THEN 'Café ride – Zürich' WHEN 2 THEN 'Intervals 6×800 m'
    WHEN 3 THEN 'Commute "home"' ELSE 'Långpass i skogen' END,
  CASE WHEN i % 11 = 0 THEN NULL ELSE 5000 + (i % 997) * 13.7 END,
  1800 + i % 3600, 1900 + i % 3700, (i % 400) * 1.5, 2.5 + (i % 100) / 37.0, 5.0 + (i % 50) / 7.0,
  CASE WHEN i % 4 = 0 THEN NULL ELSE 80 + i % 10 END, CASE WHEN i % 3 = 0 THEN NULL ELSE i % 200 END,
  400 + i % 900, CASE WHEN i % 6 = 0 THEN 1 WHEN i % 6 = 1 THEN NULL ELSE 0 END,
  CASE WHEN i % 4 = 3 THEN 1 ELSE 0 END,
  CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN '[]' WHEN 2 THEN '["commute"]' ELSE '["race","A","négatif"]' END,
  CASE WHEN i % 3 = 0 THEN 'garmin' ELSE 'strava-export' END,
  CASE WHEN i % 3 = 0 THEN 40 + (i % 90) * 1.25 END, CASE WHEN i % 3 = 0 THEN 130 + i % 30 END,
  CASE WHEN i % 3 = 0 THEN 160 + i % 30 END,
  CASE WHEN i % 3 = 0 THEN '[' || (i % 300) || '.0,' || (600 + i % 60) || '.0,1200.0,300.5,12.0]' END
FROM n;
