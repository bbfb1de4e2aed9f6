// The content loader's second pass: references and handlers, once every object of a file
// exists, then the content checks of its components.
#include "platform/content/ContentBuild.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/HandlerTable.h"
#include "platform/engine/ComponentType.h"

namespace hw {

namespace {
// Inside a template every path starts at the template's root.
bool InsideTemplate(const std::string& path, const std::string& templateName) {
  // rfind from position 0 is a prefix test. The slash matters: for the template "Truck", the paths
  // "Truck" and "Truck/Wheel" pass and "TruckB/Wheel" does not. With an empty template name every
  // path passes.
  return templateName.empty() || path == templateName || path.rfind(templateName + "/", 0) == 0;
}
}  // namespace

// A failure is added to b.errors and the loop goes on, so one pass reports all bad entries. The
// entries point into the fields to fill, so their owners must still be alive here.
void ContentLoader::Resolve(Build& b) {
  b.pending.ForEachRef([&](const PendingRef& r) { ResolveRef(r, b); });
  b.pending.ForEachHandler([&](const PendingHandler& h) { ResolveHandler(h, b); });
  b.pending.Clear();
}

GameObject* ContentLoader::TemplateForReference(const std::string& name, Build& b) {
  auto building = buildingTemplates_.find(name);
  // A template still being built is taken from this map and not requested from Template again. A
  // null entry falls through to Template.
  if (building != buildingTemplates_.end() && building->second)
    return building->second;  // a template naming itself
  return Template(name, b.errors);
}

// An asset is set straight away. "template:" and "@" texts both lead to a GameObject, which the
// switch at the end fits to the kind of slot.
void ContentLoader::ResolveRef(const PendingRef& r, Build& b) {
  const RefSlot& s = r.slot;
  auto fail = [&](const std::string& problem) { b.errors.push_back(r.where + ": " + problem); };
  const std::string& t = r.text;
  if (t.empty()) {
    s.set(s.field, nullptr);
    return;
  }
  GameObject* object = nullptr;
  if (t.rfind("asset:", 0) == 0) {
    if (s.kind != RefSlot::Kind::Asset)
      return fail("'" + t + "' is an asset; the field takes a " + s.typeName);
    Asset* a = FindAsset(t.substr(6));
    if (!a) return fail("no asset named '" + t.substr(6) + "'");
    // The slot's setter makes the type test itself and returns false for an asset it does not
    // take.
    if (!s.set(s.field, a))
      return fail("asset '" + a->Name() + "' is a " + a->Type().name + ", not a " + s.typeName);
    return;
  }
  if (t.rfind("template:", 0) == 0) {
    std::string name = t.substr(9);
    object = TemplateForReference(name, b);
    if (!object) return fail("no template '" + name + "'");
  } else if (t[0] == '@') {
    if (b.assets) return fail("an asset cannot refer to a scene object ('" + t + "')");
    std::string path = t.substr(1);
    if (!InsideTemplate(path, b.templateName))
      return fail("inside template '" + b.templateName + "' a path starts with '" + b.templateName +
                  "' ('" + t + "')");
    std::string problem;
    object = FindUnique(b.scene, nullptr, path, problem);
    if (!object) return fail(problem);
  } else {
    return fail("'" + t + "' is not a reference (\"@Path\", \"asset:Name\", \"template:Name\")");
  }
  switch (s.kind) {
    case RefSlot::Kind::Object:
      s.set(s.field, object);
      return;
    case RefSlot::Kind::Component: {
      // The text names only the object, and the slot knows which component it wants:
      // "@Level/Truck" can fill slots of different component types.
      Component* c = s.findOn(*object);
      if (!c) return fail("'" + object->Path() + "' has no " + s.typeName);
      s.set(s.field, c);
      return;
    }
    case RefSlot::Kind::Asset:
      return fail("'" + t + "' is an object; the field takes an asset (\"asset:Name\")");
  }
}

void ContentLoader::ResolveHandler(const PendingHandler& h, Build& b) {
  auto fail = [&](const std::string& problem) { b.errors.push_back(h.where + ": " + problem); };
  const std::string& t = h.text;
  if (t.empty()) {
    *h.handler = HandlerRef{};
    return;
  }
  const char* form = " (a handler is \"@Path:TypeName.Method\" or \"@Path:TypeName.Method(arg)\")";
  // The colon before the method: object names and arguments may hold colons of their own.
  const size_t open = t.find('(');
  // For "@A:B:Door.Open(x:y)" the search runs back from '(' and stops at the colon before "Door",
  // giving the path "A:B" and the rest "Door.Open(x:y)".
  size_t colon = t.rfind(':', open == std::string::npos ? std::string::npos : open);
  if (t[0] != '@' || colon == std::string::npos) return fail("'" + t + "' is not a handler" + form);
  std::string path = t.substr(1, colon - 1);
  std::string rest = t.substr(colon + 1);
  std::string argument;
  if (size_t open = rest.find('('); open != std::string::npos) {
    if (rest.back() != ')') return fail("'" + t + "' is not a handler" + form);
    // In "Door.Give(axe)" `open` is 9 and the size 14, so 14 - 9 - 2 = 3 characters are kept,
    // without the parentheses. "Door.Give()" gives an empty argument.
    argument = rest.substr(open + 1, rest.size() - open - 2);
    rest = rest.substr(0, open);
  }
  // The first dot parts type from method, and neither side may be empty: ".Open" and "Door." are
  // refused.
  size_t dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size())
    return fail("'" + t + "' is not a handler" + form);
  std::string typeName = rest.substr(0, dot), method = rest.substr(dot + 1);
  if (b.assets) return fail("an asset cannot bind a handler ('" + t + "')");
  if (!InsideTemplate(path, b.templateName))
    return fail("inside template '" + b.templateName + "' a path starts with '" + b.templateName +
                "' ('" + t + "')");
  std::string problem;
  GameObject* object = FindUnique(b.scene, nullptr, path, problem);
  if (!object) return fail(problem);
  Component* target = nullptr;
  // The class name must match exactly; if the object has several components of that class, the
  // first one is bound.
  for (const auto& c : object->Components())
    if (typeName == c->Type().name) {
      target = c.get();
      break;
    }
  if (!target) return fail("'" + path + "' has no " + typeName);
  const HandlerTable::Entry* entry = HandlerTable::Shared().Find(*target, method);
  if (!entry) return fail(typeName + " has no handler '" + method + "'");
  // Checking the written argument now turns a bad one into a content error, instead of a log line
  // when the handler is called.
  std::string bad = HandlerTable::CheckArgument(
      *entry, argument, [this](const std::string& n) { return FindAsset(n); });
  if (!bad.empty()) return fail(typeName + "." + method + ": " + bad);
  h.handler->component = target;
  if (entry->arg == HandlerTable::Arg::Template) {
    const std::string name = HandlerTable::TemplateName(argument);
    GameObject* original = TemplateForReference(name, b);
    if (!original) return fail(typeName + "." + method + ": no template '" + name + "'");
    // The template may be gone by the time of the call, so the lambda holds a Ref and asks it each
    // time. The template is fixed at binding: a call that brings its own argument is logged and
    // not carried out.
    h.handler->method = [call = entry->callWithTemplate, tmpl = Ref<GameObject>(original), t](
                            Component& c, const std::string& a) {
      GameObject* o = tmpl.get();
      if (o && a.empty())
        call(c, *o);
      else
        c.game().GetLog().Line("Handler " + t + ": " +
                               (o ? "a template argument cannot be replaced ('" + a + "')"
                                  : std::string("its template is gone")));
    };
    return;
  }
  // Text and argument are captured by value, because the pending entry is dropped by Clear in
  // Resolve. An argument given at the call wins and an empty one falls back: "Door.Give(axe)"
  // called with "" passes "axe".
  h.handler->method = [call = entry->call, argument, t](Component& c, const std::string& a) {
    const std::string& value = a.empty() ? argument : a;
    if (!call(c, value))
      c.game().GetLog().Line("Handler " + t + ": argument '" + value + "' does not fit");
  };
}

void ContentLoader::CheckComponents(GameObject& root, Build& b) {
  root.Visit(true, [&](const GameObject& o) {
    // A component takes part by also deriving from ContentCheck; the cast gives null for the
    // others. Problems are collected per component so that each is reported under its object's
    // path and type name.
    for (const auto& c : o.Components())
      if (auto* check = dynamic_cast<const ContentCheck*>(c.get())) {
        std::vector<std::string> problems;
        check->CheckContent(problems);
        for (const std::string& p : problems)
          b.Error(o.Path(), std::string(c->Type().name) + "." + p);
      }
    return true;
  });
}

}  // namespace hw
