import { useId, useRef, useState } from 'react';
import { newId } from '../../../engine/plan/plan';
import type { Goal, Lane, Plan } from '../../../engine/types';
import { forTypedDate } from '../../../engine/dates/dateInput';
import { type DateEntry, DateField } from '../../../platform/widgets/DateField';
import { useEscapeLayer } from '../../../platform/hooks/useEscapeLayer';
import { useTakesFocus } from '../../../platform/hooks/useTakesFocus';
import { TypedField } from '../../../platform/widgets/TypedField';
import {
  goalDistanceChoice,
  goalDistancePresets,
  goalFormDerived,
  goalFormState,
  type GoalFormState,
  goalFromForm,
  goalKmRefusals,
  type GoalKind,
  goalTargetRefusal,
  goalDistanceRule,
  goalKindLabels,
  targetPlaceholder,
  validateGoalForm,
  vdotNote,
  withGoalDistanceChoice,
} from './goalForm';

export interface GoalFormProps {
  /** null for a new goal. */
  goal: Goal | null;
  plan: Plan;
  onSave: (goal: Goal) => void | Promise<void>;
  onCancel: () => void;
}

const byDateMissing = "Pick a 'by' date.";

export function GoalForm({ goal, plan, onSave, onCancel }: GoalFormProps) {
  const [start] = useState(() => goalFormState(goal, plan));
  const [form, setForm] = useState(start);
  // One id per new goal, so that a second click while the first save runs writes the same record.
  const [id] = useState(() => goal?.id ?? newId('g'));
  const [saving, setSaving] = useState(false);
  useEscapeLayer('layer', true, onCancel);
  const root = useRef<HTMLDivElement>(null);
  useTakesFocus(root);
  const [byDateEntry, setByDateEntry] = useState<DateEntry>('empty');
  // A two-digit year still being typed becomes its day when the field is left, which a press on "Save
  // goal" does first: the button stays pressable meanwhile.
  // An impossible day, or one the store does not keep, is named as such, not as a missing date.
  const messages = validateGoalForm(form, plan)
    .filter((message) => byDateEntry !== 'unfinished' || message !== byDateMissing)
    .map(forTypedDate(byDateMissing, "The 'by' date", byDateEntry));
  // A fresh form names nothing missing; a value typed into any field is answered at once, label or not.
  const typed =
    form.label !== '' || byDateEntry !== 'empty' || (['targetTime', 'distanceKm', 'minKm'] as const).some((field) => form[field] !== start[field]);
  // The target time and the typed km say their refusals at their own fields, once anything was typed, as the banner does.
  const kmRefusals = goalKmRefusals(form);
  const targetRefusal = goalTargetRefusal(form, plan);
  const shownRefusal = (refusal: string | null) => (typed ? refusal : null);
  const banner = messages.filter((message) => message !== targetRefusal && message !== kmRefusals.distanceKm && message !== kmRefusals.minKm);
  const bannerShown = banner.length > 0 && typed;
  const bannerId = useId();
  const byDateRefused = bannerShown && banner.includes(forTypedDate(byDateMissing, "The 'by' date", byDateEntry)(byDateMissing));
  const { distanceM, vdot } = goalFormDerived(form, plan);
  const note = vdotNote(vdot);
  const change = (fields: Partial<GoalFormState>) => setForm((current) => ({ ...current, ...fields }));
  const save = async () => {
    if (validateGoalForm(form, plan).length > 0) return;
    setSaving(true);
    try {
      await onSave(goalFromForm(form, id));
    } finally {
      setSaving(false);
    }
  };
  const raceMissing = form.kind === 'race' && form.raceId !== '' && !plan.races.some((race) => race.id === form.raceId);
  return (
    <div ref={root} className="form goal-form">
      <h3>{goal === null ? 'New goal' : `Edit “${goal.label}”`}</h3>
      <div className="form-grid">
        <label>
          Type
          <select value={form.kind} disabled={goal !== null} onChange={(e) => change({ kind: e.target.value as GoalKind })}>
            {Object.entries(goalKindLabels).map(([kind, label]) => (
              <option key={kind} value={kind}>
                {label}
              </option>
            ))}
          </select>
        </label>
        <label className="span-all">
          Label
          <input
            type="text"
            placeholder={form.kind === 'consistency' ? '≥ 40 km/week running' : 'Sub-3:00 at Valencia'}
            value={form.label}
            onChange={(e) => change({ label: e.target.value })}
          />
        </label>
        {form.kind === 'race' && (
          <label>
            Race
            <select value={form.raceId} onChange={(e) => change({ raceId: e.target.value })}>
              {/* A goal whose race is gone says so, instead of showing a race it does not point to. */}
              {raceMissing && (
                <option value={form.raceId} disabled>
                  (deleted race)
                </option>
              )}
              {plan.races.map((race) => (
                <option key={race.id} value={race.id}>
                  {race.name}
                </option>
              ))}
            </select>
          </label>
        )}
        {form.kind === 'longTerm' && (
          <>
            <label>
              Distance
              <select value={goalDistanceChoice(form)} onChange={(e) => setForm((current) => withGoalDistanceChoice(current, e.target.value))}>
                <option value="">Choose…</option>
                {goalDistancePresets.map((preset) => (
                  <option key={preset.km} value={preset.km}>
                    {preset.label}
                  </option>
                ))}
                <option value="custom">Other distance</option>
              </select>
            </label>
            {form.customDistance && (
              <TypedField
                caption={goalDistanceRule.label}
                inputMode="decimal"
                text={form.distanceKm}
                refusal={shownRefusal(kmRefusals.distanceKm)}
                onText={(distanceKm) => change({ distanceKm })}
              />
            )}
            <label>
              By
              <DateField
                value={form.byDate}
                onChange={(byDate, entry) => {
                  change({ byDate });
                  setByDateEntry(entry);
                }}
                ariaLabel="Goal date"
                describedBy={byDateRefused ? bannerId : undefined}
              />
            </label>
          </>
        )}
        {form.kind !== 'consistency' && (
          <TypedField
            caption="Target time"
            placeholder={targetPlaceholder(distanceM)}
            text={form.targetTime}
            refusal={shownRefusal(targetRefusal)}
            onText={(targetTime) => change({ targetTime })}
          />
        )}
        {note !== null && <p className="muted small span-all goal-vdot-note">{note}</p>}
        {form.kind === 'consistency' && (
          <>
            <label>
              Sport
              <select value={form.lane} onChange={(e) => change({ lane: e.target.value as Lane })}>
                <option value="run">Running</option>
                <option value="ride">Cycling</option>
              </select>
            </label>
            <TypedField
              caption="Minimum km/week"
              inputMode="decimal"
              text={form.minKm}
              refusal={shownRefusal(kmRefusals.minKm)}
              onText={(minKm) => change({ minKm })}
            />
          </>
        )}
      </div>
      {bannerShown && (
        <div id={bannerId} className="banner banner-error">
          {banner.join(' ')}
        </div>
      )}
      <div className="row">
        <button type="button" className="primary" disabled={messages.length > 0 || saving} onClick={save}>
          Save goal
        </button>
        <button type="button" onClick={onCancel}>
          Cancel
        </button>
      </div>
    </div>
  );
}
