import { useRef, useState } from 'react';
import { formatDate } from '../../engine/dates/dates';
import type { MaxHrRecord } from '../../engine/hr/hrProfile';
import { type HrZoneBound, hrZoneIntensity, watchZoneBounds } from '../../engine/hr/hrZones';
import { MethodLink } from '../../methods/MethodLink';
import { firstStop } from '../../platform/hooks/focusStops';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { intensityWordsCap, watchDefaultZones, zoneBpmText } from './zoneTexts';

export function PersonalZonesTable({ bounds, maxHr }: { bounds: readonly HrZoneBound[]; maxHr: number }) {
  const defaults = watchDefaultZones(maxHr)
    .map((z) => `Z${z.zone} ${z.lo}–${z.hi}`)
    .join(' · ');
  return (
    <div>
      <table className="data zones-table">
        <thead>
          <tr>
            <th>Zone</th>
            <th>% of LTHR</th>
            <th>Your bpm</th>
            <th>Intensity mix</th>
          </tr>
        </thead>
        <tbody>
          {bounds.map((bound) => (
            <tr key={bound.id}>
              <td>{bound.id}</td>
              <td>{bound.label}</td>
              <td className="num">{zoneBpmText(bound, bounds)}</td>
              <td>{intensityWordsCap[hrZoneIntensity[bound.id]]}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <p className="muted small">
        Garmin's defaults today, from max HR {maxHr}: {defaults}.
      </p>
    </div>
  );
}

interface WatchSetupProps {
  lthr: number;
  measured: MaxHrRecord | null;
  settingMaxHr: number;
  /** Answers the text of a refused write, or null. */
  onUseMaxHr: (bpm: number) => Promise<string | null>;
}

export function WatchSetup({ lthr, measured, settingMaxHr, onUseMaxHr }: WatchSetupProps) {
  // "Use" leaves the line once the maximum is stored: the focus stays on the line, on its method link. A
  // refused "Use" stays and says so under its line.
  const maxHrLine = useRef<HTMLParagraphElement>(null);
  const handOffFocus = useFocusHandOff();
  const [refused, setRefused] = useState<string | null>(null);
  const takeMeasured = async (bpm: number) => {
    setRefused(null);
    handOffFocus(() => firstStop(maxHrLine.current));
    const failure = await onUseMaxHr(bpm);
    if (failure !== null) setRefused(`Not saved: ${failure}`);
  };
  return (
    <div>
      <h3>In Garmin Connect</h3>
      <p>
        Open your running heart-rate zones, choose zones based on <b>lactate threshold (%LTHR)</b>, set the threshold to <b>{lthr} bpm</b> and the
        zones to start at:
      </p>
      <table className="data">
        <thead>
          <tr>
            <th>Garmin zone</th>
            <th>Starts at</th>
            <th>bpm</th>
          </tr>
        </thead>
        <tbody>
          {watchZoneBounds(lthr).map((zone) => (
            <tr key={zone.zone}>
              <td>Zone {zone.zone}</td>
              <td className="num">{zone.fromPct} %</td>
              <td className="num">{zone.fromBpm}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <p className="muted small">Garmin has five zones: Friel's Z5a–Z5c are its zone 5.</p>
      {measured && (
        <p ref={maxHrLine} className="max-hr">
          <MethodLink method="max-hr" values={{ bpm: measured.bpm, date: measured.date }}>
            Max HR measured
          </MethodLink>
          : <b>{measured.bpm} bpm</b> ({formatDate(measured.date)}, {measured.name})
          {measured.bpm !== settingMaxHr && (
            <>
              {' '}
              · settings say {settingMaxHr}.{' '}
              <button type="button" title="Saves it in Settings; the effective VDOT (Shape) uses it too" onClick={() => void takeMeasured(measured.bpm)}>
                Use {measured.bpm}
              </button>
            </>
          )}
        </p>
      )}
      {refused !== null && (
        <p className="error-text field-message" role="alert">
          {refused}
        </p>
      )}
    </div>
  );
}
