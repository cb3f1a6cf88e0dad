import { MethodLink } from '../../methods/MethodLink';
import { formatTime } from '../../engine/dates/durations';
import { racePacePlan } from '../../engine/shape/predictions';
import { formatPaceMinSec, formatTimeNoSeconds, goalPaceSentence, paceScale } from './shapeTexts';

export interface RacePaceBarProps {
  head: number;
  ceiling: number;
  cautious: number;
  goalS: number | null;
}

/** The target marathon pace from the middle estimate, the pacing plan and the pace scale from speed limit to cautious. */
export function RacePaceBar({ head, ceiling, cautious, goalS }: RacePaceBarProps) {
  const plan = racePacePlan(head, ceiling, cautious, goalS);
  const scale = paceScale(plan);
  const [t, c, k] = [plan.targetSPerKm, plan.ceilingSPerKm, plan.cautiousSPerKm].map(formatPaceMinSec);
  const marks = [
    { id: 'ceiling', pace: plan.ceilingSPerKm, text: `speed limit ${c}` },
    { id: 'target', pace: plan.targetSPerKm, text: `target ${t}` },
    { id: 'cautious', pace: plan.cautiousSPerKm, text: `cautious ${k}` },
    ...(plan.goalSPerKm !== null ? [{ id: 'goal', pace: plan.goalSPerKm, text: `goal ${formatPaceMinSec(plan.goalSPerKm)}` }] : []),
  ];
  const bandLeft = scale.at(plan.ceilingSPerKm);
  return (
    <div className="race-pace">
      <div className="race-pace-head">
        <div className="tile-label">
          <MethodLink method="race-pace" values={{ target: t, limit: c, cautious: k }}>
            Target marathon pace
          </MethodLink>
        </div>
        <div>
          <span className="tile-value">{t}</span> <span className="tile-unit">/km</span>
        </div>
        <div className="tile-note">
          finishes in {formatTimeNoSeconds(plan.finishS)} · halfway ≈ {formatTime(plan.halfwayS)}
        </div>
      </div>
      <div className="pacing-plan">
        <div>
          <MethodLink method="pacing-plan">Pacing plan</MethodLink> <span className="muted">(even pacing after an easier start, rule of thumb)</span>
        </div>
        <ul>
          <li>
            km 0–5: {formatPaceMinSec(plan.startSPerKm[0])}–{formatPaceMinSec(plan.startSPerKm[1])}/km, let the crowd go
          </li>
          <li>km 5–42: {formatPaceMinSec(plan.settleSPerKm)}/km, steady; check heart rate stays sub-threshold until 30 km</li>
          <li>km 32+: hold the pace; only speed up if it still feels controlled</li>
        </ul>
      </div>
      <div className="pace-scale" role="img" aria-label={`Paces: ceiling ${c}, target ${t}, cautious ${k} per km`}>
        <div className="pace-band" style={{ left: `${bandLeft}%`, width: `${Math.max(0, scale.at(plan.cautiousSPerKm) - bandLeft)}%` }} />
        {marks.map((mark) => (
          <div key={mark.id} className={`pace-mark pace-${mark.id}`} style={{ left: `${scale.at(mark.pace)}%` }}>
            <span>{mark.text}</span>
          </div>
        ))}
      </div>
      <p className="muted small">
        Faster = left. <b>Speed limit</b>: what your speed alone supports (VDOT); starting faster is a gamble. <b>Cautious</b>: what your marathon shape
        supports.{goalPaceSentence(plan)}
      </p>
    </div>
  );
}
