import { formatWhole } from './format';
import { meterParts, meterTargetAt } from './meterScale';

export interface MeterProps {
  label: string;
  pct: number;
  detail: string;
  extraPct?: number;
  extraLabel?: string;
}

/** A bar against what a marathon needs: 100 % sits at the target mark, the track ends at 130 %. */
export function Meter({ label, pct, detail, extraPct = 0, extraLabel = '' }: MeterProps) {
  const parts = meterParts(pct, extraPct);
  return (
    <div className="meter">
      <div className="meter-head">
        <span>{label}</span> <b className="num">{formatWhole(pct)} %</b>
        {parts.extra > 0.5 && (
          <span className="muted">
            {' · '}
            {formatWhole(pct + extraPct)} % {extraLabel}
          </span>
        )}
      </div>
      <div className="meter-track" role="img" aria-label={`${label}: ${formatWhole(pct)} % of what a marathon needs`}>
        <div className="meter-fill" style={{ width: `${parts.fillWidth}%` }} />
        {parts.extra > 0 && (
          <div
            className="meter-fill meter-extra"
            title={extraLabel}
            style={{ left: `${parts.fillWidth}%`, width: `${parts.extraWidth}%` }}
          />
        )}
        <div className="meter-target" title="100 % = enough for the marathon" style={{ left: `${meterTargetAt}%` }} />
      </div>
      <div className="meter-detail muted">{detail}</div>
    </div>
  );
}
